// The General page of the file synchronization options: the
// synchronization mode, the performance mode, how directories are scanned
// and how many threads scan and synchronize, whether a pair whose side
// looks emptied goes on ("Go On With An Emptied Side", as
// -sync_allow_emptied). A stored value no item stands
// for is shown as no item and kept. GUI thread only.
#pragma once

#include "opdialogs/sync/TRV_SyncOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SyncOptionsTabG : public TRV_SyncOptionsTab {
public:
    TRV_SyncOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SyncOperation* operation) override;
    int UpdateOperation(TRV_SyncOperation* operation) override;

    QComboBox* GetSyncModeBox() const { return m_SyncModeBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QComboBox* GetScanModeBox() const { return m_ScanModeBox; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreadsBox; }
    QSpinBox* GetSyncThreadsBox() const { return m_SyncThreadsBox; }
    QCheckBox* GetAllowEmptiedBox() const { return m_AllowEmptiedBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_SyncModeBox;
    QComboBox* m_PerfModeBox;
    QComboBox* m_ScanModeBox;
    QSpinBox* m_ScanThreadsBox;
    QSpinBox* m_SyncThreadsBox;
    QCheckBox* m_AllowEmptiedBox;
};
