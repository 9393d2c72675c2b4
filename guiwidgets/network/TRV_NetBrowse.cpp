#include "network/TRV_NetBrowse.h"

#include <algorithm>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_NetEnumManager.h"
#include "network/TRV_NetEnumDlg.h"
#include "network/TRV_SharesBrowseDlg.h"
#include "process/TRV_CpuCount.h"

unsigned long TRV_NetWorkerCount(unsigned long limit)
{
    const unsigned long cpus = std::max<unsigned long>(1, TRV_GetOnlineCpuCount());
    return std::max<unsigned long>(1, std::min(cpus, limit));
}

int TRV_NetBrowseShares(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* method,
                        const std::function<void(TRV_SharesBrowseDlg*)>& accepted)
{
    TRV_NetEnumManager manager(userConfig ? userConfig->GetDiskSpaceError() : 1,
                               userConfig ? userConfig->GetDiskSpaceWarning() : 5);
    if (!manager.EnumNetwork()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot enumerate network servers.", method);
        return 0;
    }
    if (!manager.StartProcess(0, static_cast<uint32_t>(TRV_NetWorkerCount(4)),
                              "Searching Servers and NAS Storage Devices ...")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot init net enum manager.", method);
        return 0;
    }
    {
        TRV_NetEnumDlg search(parent, &manager, 0, 1);
        if (!search.StartProcess()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: cannot init progress dialog.", method);
            return 0;
        }
        if (search.exec() != QDialog::Accepted)
            return 0;
    }
    manager.StopAll();
    manager.SelectAllServers(1);
    manager.SelectAllShares(1);
    TRV_SharesBrowseDlg browser(parent, config, userConfig, &manager);
    browser.FillDialog();
    if (browser.exec() != QDialog::Accepted)
        return 0;
    accepted(&browser);
    return 1;
}
