#include "shell/TRV_ClientReportViewer.h"

#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "results/TRV_ResultWindowOpener.h"

int TRV_ClientReportViewer::Run(TRV_ConfigObj* params, const char* fileName)
{
    TRV_HbkConfig config(23);
    TRV_HbkConfigUser user(&config, params);
    const char* name = params->GetField("conf_name");
    uint32_t error = 0;
    // As the utility: the installation key first; without a product file
    // beside the program the defaults serve (a viewer needs no server).
    if (!user.PrepareInstallationKey() || !config.Init(name && *name ? name : "harbrook") ||
        !config.LoadConfigIfReadable(&error)) {
        fprintf(stderr, "Cannot load product configuration file.\n");
        return 1;
    }
    if (!user.Init("_client") || (!user.LoadConfig() && !user.InitDefConfig())) {
        fprintf(stderr, "Cannot load user configuration file.\n");
        return 1;
    }
    // The window of the file's report type; the opener says why when there
    // is none.
    return TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, params, nullptr, fileName) ? 0 : 1;
}
