// The "File Integrity Monitoring Options" dialog: the General, Advanced,
// Rules, Exclude and Actions pages chosen by the page bits. "Save" asks
// whether the file system state is to be updated as well; the answer is
// the accept mode (1 save only, 2 save and update; 0 until answered). The
// pages are written into the operation given to the constructor only once
// the user answered. Borrows the configurations, the profile and the
// operation. GUI thread only.
#pragma once

#include "opdialogs/TRV_OptionsDlg.h"

class TRV_FimOperation;

class TRV_FimOptionsDlg : public TRV_OptionsDlg {
    Q_OBJECT

public:
    TRV_FimOptionsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_FimOperation* operation, unsigned long flags);

    // Every page, results ignored. 1.
    int FillDialog(TRV_FimOperation* operation);
    // Stops at the first page that fails, with 0.
    int UpdateOperation(TRV_FimOperation* operation);

    unsigned long GetAcceptMode() const { return m_AcceptMode; }
    void SetAcceptMode(unsigned long mode) { m_AcceptMode = mode; }

    static constexpr const char* kConfirmTitle = "File System State Update Confirmation";
    static constexpr const char* kConfirmText =
        "Press 'Yes' to save settings and update the current file system state.\n"
        "Press 'No' to save settings, but do not update the file system state.";

public slots:
    void Accept() override;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_FimOperation* m_Operation;
    unsigned long m_AcceptMode = 0;
};
