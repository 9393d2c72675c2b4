// The Misc page of the file organizing options: the process tasks, errors
// and actions logs (on/off, directories, log file options) and the
// commands run before and after the operation (TRV_SyncMiscOptionsTab).
// The log options are edited on the page's own copies. A checked row
// needs its text: Validate (the dialog's "Ok") and UpdateOperation refuse
// the first one without, and UpdateOperation then writes nothing of this
// page. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncMiscOptionsTab.h"
#include "opdialogs/organize/TRV_HsmOptionsTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_HsmOptionsTabM : public TRV_SyncMiscOptionsTab<TRV_HsmOptionsTab> {
    Q_OBJECT

public:
    TRV_HsmOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    using TRV_HsmOptionsTab::Validate;
    int Validate() override { return CheckRows(); }
    int FillTab(TRV_HsmOperation* operation) override;
    // 0 after the warning of the first checked row without text.
    int UpdateOperation(TRV_HsmOperation* operation) override;

public slots:
    void SaveTaskLogClicked() { BoxClicked(kTaskLog); }
    void SaveErrorLogClicked() { BoxClicked(kErrorLog); }
    void SaveProcessLogClicked() { BoxClicked(kSyncLog); }
    void SaveTaskLogOptionsClicked() { OptionsClicked(kTaskLog); }
    void SaveErrorLogOptionsClicked() { OptionsClicked(kErrorLog); }
    void SaveProcessLogOptionsClicked() { OptionsClicked(kSyncLog); }
    void PreProcessActionClicked() { BoxClicked(kPreSync); }
    void PostProcessActionClicked() { BoxClicked(kPostSync); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
