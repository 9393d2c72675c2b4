#include "network/TRV_NetReportFile.h"

#include <QDateTime>
#include <QWidget>

#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "net/TRV_NetEnumReporter.h"
#include "text/TRV_String.h"

namespace {
constexpr const char* kReportVersion = "16.8.24";
}

const char* TRV_NetReportTimeStamp(char* buffer, uint32_t size)
{
    TRV_StrnCpy(buffer, QDateTime::currentDateTime().toString("yyyy-MM-dd HHmmss").toUtf8().constData(), size);
    return buffer;
}

int TRV_NetGetReportFileName(QWidget* parent, const char* caption, const char* baseName, const char* extension,
                             const char* filter, char* path, uint32_t size)
{
    char directory[TRV_MAX_PATH];
    if (!TRV_GetUserDir(directory, sizeof(directory)))
        TRV_GetSystemDisk(directory, sizeof(directory));
    char stamp[260];
    TRV_NetReportTimeStamp(stamp, sizeof(stamp));
    const std::string proposed = std::string(directory) + "/" + baseName + " " + stamp + "." + extension;
    QString answer = TRV_GuiPrompt::Current()->GetSaveFileName(parent, QString::fromUtf8(caption),
                                                               QString::fromUtf8(proposed.c_str()), QString::fromUtf8(filter));
    if (answer.isEmpty())
        return 0;
    return TRV_NormalizePath(answer.toUtf8().constData(), path, size, 1) ? 1 : 0;
}

int TRV_NetSaveReport(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* caption,
                      const char* baseName, const char* extension, const char* filter,
                      const std::function<int(TRV_NetEnumReporter*, const char*)>& write)
{
    TRV_NetEnumReporter reporter(TRV_HbkGetProductName(config ? config->GetProductType() : 0), kReportVersion,
                                 config ? config->GetProductUrl() : "");
    if (userConfig)
        reporter.SetDiskSpaceLevels(userConfig->GetDiskSpaceError(), userConfig->GetDiskSpaceWarning());
    char path[TRV_MAX_PATH] = "";
    if (!TRV_NetGetReportFileName(parent, caption, baseName, extension, filter, path, sizeof(path)))
        return 0;
    if (!write(&reporter, path))
        return 0;
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "Operation Successfully Completed");
    return 1;
}
