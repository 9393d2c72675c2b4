// The Misc page of the real-time sync options: the tasks, errors and
// actions logs (TRV_SyncMiscOptionsTab, log rows only). The log options are
// edited on the page's copies; nothing reaches the operation before
// UpdateOperation. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncMiscOptionsTab.h"
#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_RtsOptionsTabM : public TRV_SyncMiscOptionsTab<TRV_RtsOptionsTab> {
    Q_OBJECT

public:
    TRV_RtsOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_RtsOperation* operation) override { return FillRows(operation); }
    int UpdateOperation(TRV_RtsOperation* operation) override { return WriteRows(operation); }

public slots:
    void SaveTaskLogClicked() { BoxClicked(kTaskLog); }
    void SaveErrorLogClicked() { BoxClicked(kErrorLog); }
    void SaveSyncLogClicked() { BoxClicked(kSyncLog); }
    void SaveTaskLogOptionsClicked() { OptionsClicked(kTaskLog); }
    void SaveErrorLogOptionsClicked() { OptionsClicked(kErrorLog); }
    void SaveSyncLogOptionsClicked() { OptionsClicked(kSyncLog); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
};
