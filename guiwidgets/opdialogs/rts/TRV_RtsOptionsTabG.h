// The General page of the real-time sync options: the process mode (shown
// only: real-time sync has one), the performance mode, how directories are
// scanned and how many threads scan and synchronize (all in the
// operation's process options). GUI thread only.
#pragma once

#include "opdialogs/rts/TRV_RtsOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_RtsOptionsTabG : public TRV_RtsOptionsTab {
public:
    TRV_RtsOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_RtsOperation* operation) override;
    int UpdateOperation(TRV_RtsOperation* operation) override;

    QComboBox* GetProcessModeBox() const { return m_ProcessModeBox; }
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QComboBox* GetScanModeBox() const { return m_ScanModeBox; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreadsBox; }
    QSpinBox* GetSyncThreadsBox() const { return m_SyncThreadsBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_ProcessModeBox;
    QComboBox* m_PerfModeBox;
    QComboBox* m_ScanModeBox;
    QSpinBox* m_ScanThreadsBox;
    QSpinBox* m_SyncThreadsBox;
};
