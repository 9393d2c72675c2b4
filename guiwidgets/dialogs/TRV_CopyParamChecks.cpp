/*
 * Guards a copy set-up before it is accepted. ValidateCopyParams brings every destination and
 * source to a comparable path form and tests each pair; the first conflict shows one message and
 * ends the check. ConfirmDiskLocations is a separate question about whole disks and compares
 * nothing.
 */
#include "dialogs/TRV_CopyParamChecks.h"

#include <QMessageBox>
#include <QString>

#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "settings/TRV_CopyOperation.h"

namespace {

// The canonical form of an existing path, else the normalised text.
int CanonicalCopyPath(const char* path, char* buffer, uint32_t capacity)
{
    // Required by the call but not read: a failure here only leads to the normalised form, which
    // also serves a path that does not exist yet.
    uint32_t error = 0;
    if (TRV_GetCanonicalPath(path, buffer, capacity, &error))
        return 1;
    // An empty result counts as failure, so no empty path reaches the comparisons.
    return TRV_NormalizePath(path, buffer, capacity, 1) && *buffer ? 1 : 0;
}

// Gives 0 so that a check can show its message and stop in one statement.
int RefuseCopy(QWidget* parent, const char* text)
{
    TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", QString::fromUtf8(text), QMessageBox::Ok);
    return 0;
}

}  // namespace

int ValidateCopyParams(QWidget* parent, TRV_CopyOperation* operation, TRV_List<uint32_t>* sourceDirs,
                       TRV_List<uint32_t>* sourceFiles)
{
    // A null operation is treated like an empty destination list.
    TRV_List<uint32_t>* destinations = operation ? operation->GetDestDirList() : nullptr;
    if (!destinations || destinations->Count() == 0)
        return RefuseCopy(parent, TRV_COPY_CHECK_NO_DEST);
    uint32_t dirCount = sourceDirs ? sourceDirs->Count() : 0;
    uint32_t fileCount = sourceFiles ? sourceFiles->Count() : 0;
    if (dirCount == 0 && fileCount == 0)
        return RefuseCopy(parent, TRV_COPY_CHECK_NO_SOURCE);

    char dest[TRV_MAX_PATH];
    char source[TRV_MAX_PATH];
    char parentDir[TRV_MAX_PATH];
    for (auto* d = destinations->GetHead(); d; d = d->m_Next) {
        if (!d->m_Name || !CanonicalCopyPath(d->m_Name, dest, sizeof(dest)))
            return RefuseCopy(parent, TRV_COPY_CHECK_FAILED);
        for (auto* s = sourceDirs ? sourceDirs->GetHead() : nullptr; s; s = s->m_Next) {
            if (!s->m_Name || !CanonicalCopyPath(s->m_Name, source, sizeof(source)))
                return RefuseCopy(parent, TRV_COPY_CHECK_FAILED);
            // Equal, or the destination inside the source: the copy would
            // write into its own input.
            if (TRV_IsPathInside(dest, source))
                return RefuseCopy(parent, TRV_COPY_CHECK_DEST_IS_INPUT);
            // Only the direct parent counts. With destination /data, source /data/a is refused
            // because its parent is /data, while /data/x/a passes.
            if (!TRV_GetDirName(source, parentDir, sizeof(parentDir)))
                return RefuseCopy(parent, TRV_COPY_CHECK_FAILED);
            if (strcmp(parentDir, dest) == 0)
                return RefuseCopy(parent, TRV_COPY_CHECK_DIR_IN_DEST);
        }
        // Files need no inside test, since a file cannot contain a destination; the parent
        // comparison is enough.
        for (auto* f = sourceFiles ? sourceFiles->GetHead() : nullptr; f; f = f->m_Next) {
            if (!f->m_Name || !CanonicalCopyPath(f->m_Name, source, sizeof(source)) ||
                !TRV_GetDirName(source, parentDir, sizeof(parentDir)))
                return RefuseCopy(parent, TRV_COPY_CHECK_FAILED);
            if (strcmp(parentDir, dest) == 0)
                return RefuseCopy(parent, TRV_COPY_CHECK_FILE_IN_DEST);
        }
    }
    return 1;
}

// The first disk found triggers the one question, and its answer stands for the whole list. Nodes
// without a name are passed over here, whereas ValidateCopyParams refuses them.
int ConfirmDiskLocations(QWidget* parent, TRV_List<uint32_t>* paths, const char* verb)
{
    if (!paths)
        return 1;
    for (auto* node = paths->GetHead(); node; node = node->m_Next) {
        if (!node->m_Name || !TRV_IsDiskRoot(node->m_Name))
            continue;
        QString question = QString::fromUtf8(TRV_COPY_CHECK_DISKS).replace("%s", QString::fromUtf8(verb ? verb : ""));
        QMessageBox::StandardButton answer =
            TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message", question, QMessageBox::Yes | QMessageBox::No);
        // Anything but Yes, such as closing the box, counts as No.
        return answer == QMessageBox::Yes ? 1 : 0;
    }
    return 1;
}
