// The Misc page of the file synchronization options: the tasks, errors and
// actions logs and the commands run before and after the synchronization
// (TRV_SyncMiscOptionsTab). Its rows are checked when the dialog's accept
// button is pressed. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncMiscOptionsTab.h"
#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SyncOptionsTabM : public TRV_SyncMiscOptionsTab<TRV_SyncOptionsTab> {
    Q_OBJECT

public:
    TRV_SyncOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);

    using TRV_SyncOptionsTab::Validate;
    int Validate() override;
    int FillTab(TRV_SyncOperation* operation) override;
    int UpdateOperation(TRV_SyncOperation* operation) override;

public slots:
    void SaveTaskLogClicked() { BoxClicked(kTaskLog); }
    void SaveErrorLogClicked() { BoxClicked(kErrorLog); }
    void SaveSyncLogClicked() { BoxClicked(kSyncLog); }
    void SaveTaskLogOptionsClicked() { OptionsClicked(kTaskLog); }
    void SaveErrorLogOptionsClicked() { OptionsClicked(kErrorLog); }
    void SaveSyncLogOptionsClicked() { OptionsClicked(kSyncLog); }
    void PreSyncActionClicked() { BoxClicked(kPreSync); }
    void PostSyncActionClicked() { BoxClicked(kPostSync); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
};
