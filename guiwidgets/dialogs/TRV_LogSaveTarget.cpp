#include "dialogs/TRV_LogSaveTarget.h"

#include <QString>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

std::string TRV_AskLogSavePath(QWidget* parent, const char* caption, const char* filter)
{
    char directory[TRV_MAX_PATH];
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(parent, QString::fromUtf8(caption),
                                                               QString::fromUtf8(directory), QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return std::string();
    char path[TRV_MAX_PATH];
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1))
        return std::string();
    return path;
}
