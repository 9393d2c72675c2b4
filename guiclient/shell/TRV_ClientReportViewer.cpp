#include "shell/TRV_ClientReportViewer.h"

#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "size/TRV_SizeReport.h"
#include "space/TRV_HbkSizeDlg.h"

namespace {

// Loads the report and runs its window; 0 when it was shown.
template <class Report, class Window, class... Extra>
int ShowReport(TRV_HbkConfig* config, TRV_HbkConfigUser* user, TRV_ConfigObj* params, const char* fileName,
               Extra... extra)
{
    Report report(config, user, params);
    uint32_t error = 0;
    if (!report.Load(fileName, 1, nullptr, &error)) {
        fprintf(stderr, "Cannot open the report %s (ERR:%lu)\n", fileName, static_cast<unsigned long>(error));
        return 1;
    }
    Window window(nullptr, config, user, params, nullptr, &report, extra...);
    if (!window.UpdateDialog())
        return 1;
    window.exec();
    return 0;
}

}  // namespace

int TRV_ClientReportViewer::Run(TRV_ConfigObj* params, const char* fileName)
{
    TRV_HbkConfig config(23);
    TRV_HbkConfigUser user(&config, params);
    const char* name = params->GetField("conf_name");
    uint32_t error = 0;
    // As the utility: the installation key first; without a product file
    // beside the program the defaults serve (a viewer needs no server).
    if (!user.PrepareInstallationKey() || !config.Init(name && *name ? name : "harbrook") ||
        (TRV_IsFileExists(config.GetConfigFileName()) && !config.LoadConfig(&error))) {
        fprintf(stderr, "Cannot load product configuration file.\n");
        return 1;
    }
    if (!user.Init("_client") || (!user.LoadConfig() && !user.InitDefConfig())) {
        fprintf(stderr, "Cannot load user configuration file.\n");
        return 1;
    }
    uint32_t type = 0;
    if (!TRV_HbkGetReportType(fileName, &type)) {
        fprintf(stderr, "Cannot read the report %s\n", fileName);
        return 1;
    }
    switch (type) {
    case TRV_REPORT_TYPE_DISK_SPACE:
        return ShowReport<TRV_SizeReport, TRV_HbkSizeDlg>(&config, &user, params, fileName, 1);
    case TRV_REPORT_TYPE_SEARCH:
        return ShowReport<TRV_SearchReport, TRV_SearchResultsDlg>(&config, &user, params, fileName);
    default:
        fprintf(stderr, "This version of hbkgui shows disk space analysis and file search reports only.\n");
        return 1;
    }
}
