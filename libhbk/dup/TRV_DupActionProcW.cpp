#include "dup/TRV_DupActionProcW.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "dup/TRV_DupActionProc.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMove.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_GZFileEx.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_Path.h"
#include "settings/actions/TRV_DupAction.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kPoll = 100;
constexpr uint32_t kCopyBuffer = 262144;
constexpr uint32_t kChunk = 131072;
constexpr long kNumberBound = 1000000;
constexpr int kTempNames = 100;
constexpr int kNameRetries = 10;
constexpr uint32_t kNotRegular =
    TRV_FILE_ATTRIBUTE_DIRECTORY | TRV_FILE_ATTRIBUTE_REPARSE_POINT | TRV_FILE_ATTRIBUTE_SYSTEM;

constexpr const char* kCannotDelete = "Cannot Delete File";
constexpr const char* kCannotLink = "Cannot Create Link";
constexpr const char* kCannotHardLink = "Cannot Create Hard Link";
constexpr const char* kCannotRenameLink = "Cannot Rename Hard Link File";
constexpr const char* kCannotOpen = "Cannot Open File";
constexpr const char* kCannotCreate = "Cannot Create File";
constexpr const char* kReadError = "Error Reading File";
constexpr const char* kWriteError = "Error Writing File";
constexpr const char* kChanged = "File Changed Since The Search";
constexpr const char* kInvalidName = "Invalid File Name";
constexpr const char* kSameFile = "Same File As The Original";

bool ValidName(const char* name)
{
    return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

}  // namespace

TRV_DupActionProcW::TRV_DupActionProcW(TRV_DupActionProc* owner, TRV_FastDataQueue<tagTRV_DUP_ACTION*>* input,
                                       uint32_t index)
    : m_Owner(owner), m_Input(input), m_Index(index)
{
}

TRV_DupActionProcW::~TRV_DupActionProcW()
{
    Unlock(__FILE__);
}

int TRV_DupActionProcW::Start()
{
    if (GetThreadStatus() == TRV_STATUS_RUNNING) {
        TRV_REPORT(TRV_LEVEL_WARNING, "TRV_DupActionProcW::Start: Already running");
        return 0;
    }
    m_Handled = 0;
    m_Status = TRV_STATUS_RUNNING;
    uint32_t error = 0;
    if (!Lock("TRV_DupActionProcW::Start", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot start dup action process thread");
        m_Status = TRV_STATUS_FAILED;
        return 0;
    }
    return 1;
}

int TRV_DupActionProcW::Stop()
{
    m_Status = TRV_STATUS_IDLE;
    Unlock(__FILE__);
    return 1;
}

uint32_t TRV_DupActionProcW::ThreadFunc()
{
    TRV_Event* stop = GetStopEvent();
    TRV_Event* pause = m_Owner->GetPauseEvent();
    m_Status = TRV_STATUS_RUNNING;
    while (stop->Wait(0) != TRV_WAIT_OBJECT) {
        tagTRV_DUP_ACTION* action = nullptr;
        if (m_Input->PopItem(&action, kPoll) && action) {
            if (action->ActionType == 0)
                break;
            if (action->ActionType < 1 || action->ActionType > 6) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_DupActionProcW::ThreadFunc: invalid action type - %ld",
                           static_cast<long>(action->ActionType));
                // The entry goes back as the token, so the dispatcher never
                // waits for it, and the run ends as failed.
                m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, action->Name ? action->Name : "", kInvalidName, 1);
                m_Owner->AddErrorFile();
                m_Owner->ReleaseAction(action);
                m_Status = TRV_STATUS_FAILED;
                return 0;
            }
            if (Perform(action))
                m_Owner->AddDoneFile();
            else
                m_Owner->AddErrorFile();
            ++m_Handled;
            m_Owner->ReleaseAction(action);
            if (m_Owner->GetAbortEvent()->Wait(0) == TRV_WAIT_OBJECT)
                break;
        }
        while (pause->Wait(kPoll) != TRV_WAIT_OBJECT && stop->Wait(0) != TRV_WAIT_OBJECT) {
        }
    }
    m_Status = TRV_STATUS_COMPLETED;
    return 1;
}

int TRV_DupActionProcW::BuildPath(uint32_t pathId, const char* name, std::string* path)
{
    const char* dir = m_Owner->GetPathHash()->GetPath(pathId);
    char full[TRV_MAX_PATH];
    if (!dir || dir[0] != '/' || !ValidName(name) || !TRV_PathJoin(dir, name, full, sizeof(full))) {
        m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, name ? name : "", kInvalidName, 0);
        return 0;
    }
    *path = full;
    return 1;
}

int TRV_DupActionProcW::SameContent(const std::string& a, const std::string& b, uint64_t size, uint32_t* error)
{
    TRV_File first;
    TRV_File second;
    if (!first.Open(a.c_str(), TRV_FILE_OPEN_READ_ONLY, error) || !second.Open(b.c_str(), TRV_FILE_OPEN_READ_ONLY, error))
        return 0;
    m_Buffer.resize(kCopyBuffer);
    m_Other.resize(kCopyBuffer);
    uint64_t done = 0;
    for (;;) {
        uint32_t got = 0;
        uint32_t other = 0;
        if (!first.Read(m_Buffer.data(), kCopyBuffer, &got, error) ||
            !second.Read(m_Other.data(), kCopyBuffer, &other, error))
            return 0;
        if (got != other || memcmp(m_Buffer.data(), m_Other.data(), got) != 0) {
            *error = TRV_ERR_VERIFY_DIFFERENT;
            return 0;
        }
        if (got == 0)
            break;
        done += got;
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT) {
            *error = TRV_ERR_STOP_REQUESTED;
            return 0;
        }
    }
    if (done != size) {
        *error = TRV_ERR_VERIFY_DIFFERENT;
        return 0;
    }
    return 1;
}

int TRV_DupActionProcW::Verify(const tagTRV_DUP_ACTION* action, const std::string& copy, const std::string& original,
                               tagTRV_TREE_FILE_CHECK* check, tagTRV_TREE_FILE_CHECK* originalCheck)
{
    tagTRV_FILE_INFO copyInfo{};
    tagTRV_FILE_INFO originalInfo{};
    uint32_t error = 0;
    if (copy == original) {
        m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, copy.c_str(), kSameFile, 0);
        return 0;
    }
    if (!TRV_GetFileInfo(copy.c_str(), 0, &copyInfo, &error)) {
        m_Owner->LogFailure(error, copy.c_str(), kCannotOpen, 0);
        return 0;
    }
    if (!TRV_GetFileInfo(original.c_str(), 0, &originalInfo, &error)) {
        m_Owner->LogFailure(error, original.c_str(), kCannotOpen, 0);
        return 0;
    }
    auto unchanged = [](const tagTRV_FILE_INFO& info, uint64_t size, uint64_t date) {
        return !(info.Attributes & kNotRegular) && info.Size == size &&
               (date == 0 || info.FileDate.ModificationDate == date);
    };
    if (!unchanged(copyInfo, action->Size, action->Date)) {
        m_Owner->LogFailure(TRV_ERR_VERIFY_DIFFERENT, copy.c_str(), kChanged, 0);
        return 0;
    }
    if (!unchanged(originalInfo, action->Size, action->OriginalDate)) {
        m_Owner->LogFailure(TRV_ERR_VERIFY_DIFFERENT, original.c_str(), kChanged, 0);
        return 0;
    }
    // Two paths to one file (a hard link, a bind mount) are that file: no
    // copy of it. Removing or replacing one of them would take the
    // original with it, or free nothing; a hard link there has nothing to
    // do.
    if (copyInfo.Device == originalInfo.Device && copyInfo.Inode == originalInfo.Inode) {
        if (action->ActionType == TRV_DUP_ACTION_HARD_LINK)
            return 1;
        m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, copy.c_str(), kSameFile, 0);
        return 0;
    }
    if (!SameContent(copy, original, action->Size, &error)) {
        m_Owner->LogFailure(error, copy.c_str(), error == TRV_ERR_VERIFY_DIFFERENT ? kChanged : kReadError, 0);
        return 0;
    }
    *check = {copyInfo.Device, copyInfo.Inode, copyInfo.Size, 0, 0};
    *originalCheck = {originalInfo.Device, originalInfo.Inode, originalInfo.Size, 0, 0};
    return 1;
}

int TRV_DupActionProcW::Perform(const tagTRV_DUP_ACTION* action)
{
    std::string copy;
    std::string original;
    if (!action || !BuildPath(action->PathId, action->Name, &copy) ||
        !BuildPath(action->OriginalPathId, action->OriginalName, &original))
        return 0;
    // Only files of the report's own inputs are acted on, whatever the
    // report names.
    for (const std::string* path : {&copy, &original}) {
        if (!m_Owner->IsInsideInputs(path->c_str())) {
            m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, path->c_str(), TRV_DUP_ACTIONS_OUTSIDE, 0);
            return 0;
        }
    }
    tagTRV_TREE_FILE_CHECK check = {0, 0, 0, 0, 0};
    tagTRV_TREE_FILE_CHECK originalCheck = {0, 0, 0, 0, 0};
    if (!Verify(action, copy, original, &check, &originalCheck))
        return 0;
    const char* destination = action->Destination ? action->Destination : "";
    int done = 0;
    std::string text;
    switch (action->ActionType) {
    case 1:
        done = ReplaceByLink(copy, check, original, originalCheck, 0);
        text = "Shortcut To: " + original;
        break;
    case 2:
        done = Delete(copy, check);
        text = "Delete Duplicate";
        break;
    case 3:
        done = Move(copy, check, destination, action->Name);
        text = std::string("Move To: ") + destination;
        break;
    case 4:
        done = Compress(copy, check, std::string());
        text = "Compress Duplicate";
        break;
    case 5: {
        char target[TRV_MAX_PATH];
        if (destination[0] != '/' ||
            !TRV_PathJoin(destination, (std::string(action->Name) + ".gz").c_str(), target, sizeof(target))) {
            m_Owner->LogFailure(TRV_ERR_INVALID_PARAM, destination, kCannotCreate, 0);
            return 0;
        }
        done = Compress(copy, check, target);
        text = std::string("Compress and Move To: ") + destination;
        break;
    }
    case 6: {
        tagTRV_FILE_INFO a{}, b{};
        uint32_t error = 0;
        text = "Hard Link To: " + original;
        // Already one file under two names: nothing to free.
        if (TRV_GetFileInfo(copy.c_str(), 0, &a, &error) && TRV_GetFileInfo(original.c_str(), 0, &b, &error) &&
            a.Device == b.Device && a.Inode == b.Inode) {
            m_Owner->AddDoneAction(copy, text);
            return 1;
        }
        done = ReplaceByLink(copy, check, original, originalCheck, 1);
        break;
    }
    default:
        return 0;
    }
    if (!done)
        return 0;
    m_Owner->AddFreedSpace(action->Size);
    m_Owner->AddDoneAction(copy, text);
    return 1;
}

int TRV_DupActionProcW::FreeNumberedName(const std::string& wanted, std::string* target)
{
    if (!TRV_IsPathExists(wanted.c_str())) {
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        // A dangling symbolic link is an entry too.
        if (!TRV_GetFileInfo(wanted.c_str(), 0, &info, &error)) {
            *target = wanted;
            return 1;
        }
    }
    char dir[TRV_MAX_PATH];
    char base[TRV_MAX_PATH];
    char ext[TRV_MAX_PATH];
    if (!TRV_SplitFileName(wanted.c_str(), dir, sizeof(dir), base, sizeof(base), ext, sizeof(ext)))
        return 0;
    for (long number = 1; number < kNumberBound; ++number) {
        std::string name = std::string(base) + " Copy(" + std::to_string(number) + ")";
        if (ext[0])
            name += std::string(".") + ext;
        char full[TRV_MAX_PATH];
        tagTRV_FILE_INFO info{};
        uint32_t error = 0;
        if (!TRV_PathJoin(dir, name.c_str(), full, sizeof(full)))
            return 0;
        if (!TRV_GetFileInfo(full, 0, &info, &error)) {
            *target = full;
            return 1;
        }
    }
    return 0;
}

std::string TRV_DupActionProcW::CopyRoot(const std::string& copy) const
{
    // Only from an input of the report: never from a directory of the path
    // that an input's root was not seen to hold.
    const std::string input = m_Owner->InputRootOf(copy.c_str());
    return input.empty() ? input : TRV_TreeWalker::RootOf(input.c_str(), copy.c_str(), 0);
}

int TRV_DupActionProcW::ReachCopy(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check, std::string* held)
{
    uint32_t error = 0;
    const std::string root = CopyRoot(copy);
    if (root.empty() || !m_Walker.OpenParent(root.c_str(), copy.c_str(), &check, &error)) {
        m_Owner->LogFailure(root.empty() ? TRV_ERR_INVALID_PARAM : error, copy.c_str(),
                            error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : kCannotOpen, 0);
        return 0;
    }
    // Only by the name that reaches it through the held directory: where
    // /proc does not name that directory, its plain path could lead
    // elsewhere by now, and the copy is left alone.
    *held = m_Walker.EntryPath(TRV_GetFileName(copy.c_str()));
    if (held->empty()) {
        m_Owner->LogFailure(TRV_ERR_INVALID, copy.c_str(), kCannotOpen, 0);
        return 0;
    }
    return 1;
}

int TRV_DupActionProcW::ReplaceByLink(const std::string& shown, const tagTRV_TREE_FILE_CHECK& check,
                                      const std::string& original, const tagTRV_TREE_FILE_CHECK& originalCheck,
                                      int hard)
{
    // Through the directory the copy lies in, reached from its input
    // without following a link.
    std::string copy;
    if (!ReachCopy(shown, check, &copy))
        return 0;
    // The link is made beside the copy under a name of its own, then renamed
    // over the copy in one step: the copy's name never stands empty. The
    // name is every writer's temporary name (hidden, with this process's
    // id), so that a run killed between the two steps leaves nothing the
    // next run's sweep does not know: that sweep goes first.
    // The directory as a person reads it (messages, the sweep's memory)
    // and as the walker holds it (every call).
    char directory[TRV_MAX_PATH];
    char held[TRV_MAX_PATH];
    const char* name = TRV_GetFileName(shown.c_str());
    if (!name || !*name || !TRV_GetDirName(shown.c_str(), directory, sizeof(directory)) ||
        !TRV_GetDirName(copy.c_str(), held, sizeof(held))) {
        m_Owner->LogFailure(TRV_ERR_PATH_TOO_LONG, shown.c_str(), hard ? kCannotHardLink : kCannotLink, 0);
        return 0;
    }
    const std::string prefix = TRV_AtomicFile::TempPrefix(held, name);
    const std::string shownPrefix = TRV_AtomicFile::TempPrefix(directory, name);
    if (prefix.empty() || shownPrefix.empty()) {
        m_Owner->LogFailure(TRV_ERR_PATH_TOO_LONG, shown.c_str(), hard ? kCannotHardLink : kCannotLink, 0);
        return 0;
    }
    if (m_SweptDirs.insert(directory).second)
        TRV_AtomicFile::RemoveStaleTemps(held);
    // A hard link's source is the original reached from its input the
    // same way: its plain path may lead out of the tree by now.
    std::string source = original;
    uint32_t error = 0;
    if (hard) {
        const std::string input = m_Owner->InputRootOf(original.c_str());
        const std::string root = input.empty() ? input : TRV_TreeWalker::RootOf(input.c_str(), original.c_str(), 0);
        if (root.empty() || !m_Original.OpenParent(root.c_str(), original.c_str(), nullptr, &error) ||
            (source = m_Original.EntryPath(TRV_GetFileName(original.c_str()))).empty()) {
            m_Owner->LogFailure(root.empty() ? TRV_ERR_INVALID_PARAM : error, original.c_str(),
                                error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : kCannotOpen, 0);
            return 0;
        }
    }
    std::string temp;
    std::string shownTemp;
    int made = 0;
    for (int i = 0; i < kTempNames && !made; ++i) {
        char suffix[8];
        snprintf(suffix, sizeof(suffix), "link%02d", i);
        temp = prefix + suffix;
        shownTemp = shownPrefix + suffix;
        made = hard ? TRV_CreateHardLink(source.c_str(), temp.c_str(), &error)
                    : TRV_CreateSymbolicLink(original.c_str(), temp.c_str(), &error);
        if (!made && error != TRV_ERR_ALREADY_EXISTS)
            break;
    }
    if (!made) {
        m_Owner->LogFailure(hard ? error : TRV_ERR_ACTION_FAILED, hard ? shownTemp.c_str() : shown.c_str(),
                            hard ? kCannotHardLink : kCannotLink, 0);
        return 0;
    }
    // The link made is to the original verified, or it goes again.
    tagTRV_FILE_INFO linked{};
    if (hard && (!TRV_GetFileInfo(temp.c_str(), 0, &linked, &error) || linked.Device != originalCheck.Device ||
                 linked.Inode != originalCheck.Inode || linked.Size != originalCheck.Size)) {
        TRV_DeleteFile(temp.c_str());
        m_Owner->LogFailure(TRV_ERR_VERIFY_DIFFERENT, original.c_str(), kChanged, 0);
        return 0;
    }
    if (!TRV_RenameOver(temp.c_str(), copy.c_str(), &error)) {
        TRV_DeleteFile(temp.c_str());
        m_Owner->LogFailure(TRV_ERR_ACTION_FAILED, shownTemp.c_str(), hard ? kCannotRenameLink : kCannotLink, 0);
        return 0;
    }
    return 1;
}

int TRV_DupActionProcW::Delete(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check)
{
    uint32_t error = 0;
    const std::string root = CopyRoot(copy);
    if (root.empty() || !m_Walker.RemoveScanned(root.c_str(), copy.c_str(), &check, &error)) {
        if (error == TRV_ERR_DIR_CHANGED) {
            m_Owner->LogFailure(error, copy.c_str(), TRV_GetErrorText(error), 0);
            return 0;
        }
        m_Owner->LogFailure(TRV_ERR_ACTION_FAILED, copy.c_str(), kCannotDelete, 0);
        return 0;
    }
    return 1;
}

int TRV_DupActionProcW::Move(const std::string& shown, const tagTRV_TREE_FILE_CHECK& check,
                             const std::string& directory, const char* name)
{
    std::string copy;
    if (!ReachCopy(shown, check, &copy))
        return 0;
    char wanted[TRV_MAX_PATH];
    if (directory.empty() || directory[0] != '/' || !TRV_IsDirExists(directory.c_str()) ||
        !TRV_PathJoin(directory.c_str(), name, wanted, sizeof(wanted))) {
        m_Owner->LogFailure(TRV_ERR_NOT_FOUND, directory.c_str(), kCannotCreate, 0);
        return 0;
    }
    uint32_t error = 0;
    for (int attempt = 0; attempt < kNameRetries; ++attempt) {
        std::string target;
        if (!FreeNumberedName(wanted, &target)) {
            m_Owner->LogFailure(TRV_ERR_ALREADY_EXISTS, wanted, kCannotCreate, 0);
            return 0;
        }
        // Never over an existing name; across file systems the copy exists
        // in full before the copy's old name goes.
        if (TRV_MoveFile(copy.c_str(), target.c_str(), &error))
            return 1;
        if (error == TRV_ERR_ALREADY_EXISTS)
            continue;
        const int full = error == TRV_ERR_DISK_FULL;
        m_Owner->LogFailure(error, target.c_str(), full ? kWriteError : kCannotCreate, full);
        return 0;
    }
    m_Owner->LogFailure(TRV_ERR_ALREADY_EXISTS, wanted, kCannotCreate, 0);
    return 0;
}

int TRV_DupActionProcW::Compress(const std::string& shown, const tagTRV_TREE_FILE_CHECK& check,
                                 const std::string& target)
{
    // Read and removed through the directory the copy lies in; an archive
    // beside it is written there too, never where its plain path leads by
    // now.
    std::string copy;
    if (!ReachCopy(shown, check, &copy))
        return 0;
    uint32_t error = 0;
    std::string wanted = target;
    if (wanted.empty()) {
        const std::string root = CopyRoot(shown);
        if (root.empty() || !m_Beside.OpenParent(root.c_str(), shown.c_str(), &check, &error) ||
            (wanted = m_Beside.EntryPath((std::string(TRV_GetFileName(shown.c_str())) + ".gz").c_str())).empty()) {
            m_Owner->LogFailure(error == TRV_ERR_DIR_CHANGED ? error : TRV_ERR_CANNOT_CREATE, (shown + ".gz").c_str(),
                                error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : kCannotCreate, 0);
            return 0;
        }
    }
    // Paths through the held directory as a person reads them.
    auto told = [this](const std::string& path) { return m_Beside.ShownPath(path); };
    TRV_File source;
    uint64_t size = 0;
    tagTRV_FILE_INFO info{};
    if (!source.Open(copy.c_str(), TRV_FILE_OPEN_READ_ONLY, &error) || !source.GetFileSize(&size, &error) ||
        !TRV_GetFileInfo(copy.c_str(), 0, &info, &error)) {
        m_Owner->LogFailure(error, shown.c_str(), kCannotOpen, 0);
        return 0;
    }
    // The archive is written under a temporary name beside the wanted one
    // and takes its name only when complete: a stop, a failure or a kill
    // never leaves an archive cut short under its name.
    TRV_SafeCopy archive;
    TRV_GZFileEx gz;
    // Written through the descriptor the temporary was made with, never by
    // its name.
    if (!archive.Create(wanted.c_str(), &error) || !gz.OpenEmptyOf(archive.GetTempFd(), shown.c_str(), &error)) {
        m_Owner->LogFailure(TRV_ERR_CANNOT_CREATE, told(wanted).c_str(), kCannotCreate, 1);
        return 0;
    }
    archive.SetMode(info.Mode & 0777);
    auto giveUp = [&](uint32_t code, const std::string& path, const char* message, int aborting) {
        gz.Close(nullptr);
        archive.Abort();
        if (message)
            m_Owner->LogFailure(code, path.c_str(), message, aborting);
        return 0;
    };
    m_Buffer.resize(kChunk);
    uint64_t done = 0;
    while (done < size) {
        uint32_t got = 0;
        if (!source.Read(m_Buffer.data(), kChunk, &got, &error))
            return giveUp(error, shown, kReadError, 0);
        if (got == 0)
            return giveUp(TRV_ERR_VERIFY_DIFFERENT, shown, kChanged, 0);
        if (!gz.Write(m_Buffer.data(), got, &error))
            return giveUp(error, told(wanted), kWriteError, 1);
        done += got;
        if (GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            return giveUp(TRV_ERR_STOP_REQUESTED, wanted, nullptr, 0);
    }
    source.Close();
    if (!gz.Close(&error))
        return giveUp(error, told(wanted), kWriteError, 1);
    std::string committed;
    int named = 0;
    for (int attempt = 0; attempt < kNameRetries && !named; ++attempt) {
        if (!FreeNumberedName(wanted, &committed))
            break;
        named = archive.Commit(committed.c_str(), 0, &error);
        if (!named && error != TRV_ERR_ALREADY_EXISTS)
            break;
    }
    if (!named) {
        archive.Abort();
        m_Owner->LogFailure(TRV_ERR_CANNOT_CREATE, told(committed.empty() ? wanted : committed).c_str(),
                            kCannotCreate, 1);
        return 0;
    }
    // The compressed copy is complete: only now does the copy go, and only
    // while it is still the file verified. When it cannot, the compressed
    // file goes instead and both stay as they were.
    const std::string root = CopyRoot(shown);
    if (root.empty() || !m_Walker.RemoveScanned(root.c_str(), shown.c_str(), &check, &error)) {
        TRV_DeleteFile(committed.c_str());
        m_Owner->LogFailure(error == TRV_ERR_DIR_CHANGED ? error : TRV_ERR_ACTION_FAILED, shown.c_str(),
                            error == TRV_ERR_DIR_CHANGED ? TRV_GetErrorText(error) : kCannotDelete, 0);
        return 0;
    }
    return 1;
}
