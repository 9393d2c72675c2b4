// TRV_WebTaskReport: the web task that exports a stored report (disk
// space, duplicates, classification or search) to a file in the reports
// directory, for the browser to download, or stores it in the ODBC report
// database. The page that creates it sets the report, the file name, the
// title, the format and the filter fields before StartProcess; the export
// runs on the task's thread with the engine's reporter and holds the report
// manager's lock while it reads the report, so the report is not unloaded
// meanwhile.
#pragma once

#include <cstdint>

#include "web/TRV_WebTask.h"

class TRV_WebTaskReport : public TRV_WebTask {
public:
    TRV_WebTaskReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_HarbrookCtrl* ctrl, uint32_t taskType);
    ~TRV_WebTaskReport() override;

    int StartProcess() override;
    int StopProcess() override;
    int IsResultReady() override { return 1; }
    uint32_t ThreadFunc() override;
    int GetTitle(char* buffer, uint32_t size) override;
    int GetStatusText(tagTRV_HTTP_WEB_DATA* webData, std::string* text, std::string* link) override;
    uint32_t GetButtonCount(tagTRV_HTTP_WEB_DATA* webData) override;
    int GetButton(tagTRV_HTTP_WEB_DATA* webData, uint32_t index, std::string* label, std::string* link) override;

    int SaveReportFile();
    int SaveDatabaseReport();

    uint32_t ReportId = 0xFFFFFFFF;
    // The id the report database gave the report (the Close button keeps
    // pointing at ReportId, the report manager's).
    uint32_t DatabaseReportId = 0xFFFFFFFF;
    uint32_t ReportFormat = 0;
    int FilterActive = 0;
    uint32_t FilteredSets = 0;
    uint64_t MaxFilteredSpace = 0;
    char ReportTitle[260] = {};
    char FileName[260] = {};
};
