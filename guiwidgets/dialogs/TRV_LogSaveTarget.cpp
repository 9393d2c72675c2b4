#include "dialogs/TRV_LogSaveTarget.h"

#include <QString>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

std::string TRV_GuiUserDir()
{
    char directory[TRV_MAX_PATH];
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    return directory;
}

std::string TRV_AskSavePath(QWidget* parent, const char* caption, const std::string& proposed, const char* filter)
{
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(parent, QString::fromUtf8(caption),
                                                               QString::fromStdString(proposed),
                                                               QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return std::string();
    char path[TRV_MAX_PATH];
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1))
        return std::string();
    return path;
}

std::string TRV_AskLogSavePath(QWidget* parent, const char* caption, const char* filter)
{
    return TRV_AskSavePath(parent, caption, TRV_GuiUserDir(), filter);
}
