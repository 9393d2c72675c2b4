// The "Disk Change Monitor" dialog: the General, Rules, Exclude and Actions
// pages chosen by the page bits, and the check box "Begin Monitoring on
// Computer Startup" (the operation's "AutoStart"). Its accept button reads
// "Save" for a saved monitor (edit flag set) and "Start" for one started
// at once. Borrows the configurations and the profile. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_MonOperation;

class TRV_MonOperationDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_MonOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_MonOperation* operation, int edit, unsigned long flags);

    // The check box, then every page, results ignored. 1.
    int UpdateDialog(TRV_MonOperation* operation);
    // The check box, then every page, results ignored. 1.
    int UpdateOperation(TRV_MonOperation* operation);

    QCheckBox* GetAutoStartBox() const { return m_AutoStart; }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QCheckBox* m_AutoStart;
};
