#include "changelists/TRV_ChangeListExport.h"

#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReport.h"
#include "text/TRV_Time.h"

std::string TRV_AskExportFile(QWidget* parent, const char* baseName, const char* caption, const char* extension,
                              const char* filter)
{
    char dir[TRV_MAX_PATH] = {};
    if (!TRV_GetUserDir(dir, sizeof(dir)))
        TRV_GetSystemDisk(dir, sizeof(dir));
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char name[TRV_MAX_PATH + 128];
    snprintf(name, sizeof(name), "%s/%s %04u-%02u-%02u %02u%02u%02u.%s", dir, baseName, date.Year, date.Month,
             date.Day, time.Hour, time.Minute, time.Second, extension);
    QString chosen = TRV_GuiPrompt::Current()->GetSaveFileName(parent, QString::fromUtf8(caption),
                                                               QString::fromUtf8(name), QString::fromUtf8(filter));
    if (chosen.isEmpty())
        return std::string();
    char path[TRV_MAX_PATH];
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 0))
        return std::string();
    return path;
}

int TRV_PrepareReportStore(QWidget* parent, TRV_SqlManager* sql, const TRV_HbkConfigUser* userConfig,
                           const TRV_HbkReport* report)
{
    // A named data source counts while switched on; without one the
    // embedded database is used (a server's, for the server's copy).
    const std::string source = TRV_SqlDataSource::Get(userConfig);
    if (!userConfig || TRV_SqlDataSource::IsSwitchedOff(userConfig) || source.empty()) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message",
                               "In order to enable database export, open the 'Options' dialog\n"
                               "and specify a valid ODBC data source, user name and password.");
        return 0;
    }
    char error[4096] = {};
    if (!sql->Connect(source.c_str(), userConfig->GetOdbcUser(), userConfig->GetOdbcPassword(), error,
                      sizeof(error))) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error",
                               "Unable to connect to the specified ODBC data source:\n\n" + QString::fromUtf8(error));
        return 0;
    }
    // A report is known by its global id: another run that ended in the
    // same second on this host is another report. A report without one
    // (written before global ids) is known by its kind, time and host.
    uint32_t id = 0;
    const char* globalId = report->GetGlobalId();
    if (globalId && *globalId ? sql->IsReportExists(globalId, &id)
                              : sql->IsReportExists(report->GetType(), report->GetDate(), report->GetTime(),
                                                    report->GetHostName(), &id)) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "This report is already in the database.");
        return 0;
    }
    return 1;
}

const char* TRV_PluralSuffix(unsigned long count)
{
    return count == 1 ? "" : "s";
}
