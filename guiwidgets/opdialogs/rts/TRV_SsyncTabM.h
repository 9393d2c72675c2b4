// The Misc page of the "Secure File Synchronization" dialog: the tasks,
// errors and actions logs and the actions run before and after the
// synchronization (TRV_SyncMiscOptionsTab). A checked row with an empty
// entry is told in a "Warning" box when the accept button is pressed (the
// dialog stays open) and when the page is written back (it then writes none
// of its fields and returns 0). Entries take what their fields hold. GUI
// thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncMiscOptionsTab.h"
#include "opdialogs/rts/TRV_SsyncTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SsyncTabM : public TRV_SyncMiscOptionsTab<TRV_SsyncTab> {
    Q_OBJECT

public:
    TRV_SsyncTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int Validate() override;
    int FillTab(TRV_SsyncOperation* operation) override;
    int UpdateOperation(TRV_SsyncOperation* operation) override;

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
};
