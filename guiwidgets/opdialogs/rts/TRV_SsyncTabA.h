// The Advanced page of the "Secure File Synchronization" dialog: the sync
// mode, the compression level of transferred data, the performance mode
// (in the operation's process options) and the scan and sync workers. A
// stored compression level no row carries shows no row and is kept when
// saved. GUI thread only.
#pragma once

#include "opdialogs/rts/TRV_SsyncTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SsyncTabA : public TRV_SsyncTab {
public:
    TRV_SsyncTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SsyncOperation* operation) override;
    int UpdateOperation(TRV_SsyncOperation* operation) override;

    QComboBox* GetSyncModeBox() const { return m_SyncMode; }
    QComboBox* GetCompressionBox() const { return m_Compression; }
    QComboBox* GetPerfModeBox() const { return m_PerfMode; }
    QSpinBox* GetScanWorkersBox() const { return m_ScanWorkers; }
    QSpinBox* GetSyncWorkersBox() const { return m_SyncWorkers; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QComboBox* m_SyncMode;
    QComboBox* m_Compression;
    QComboBox* m_PerfMode;
    QSpinBox* m_ScanWorkers;
    QSpinBox* m_SyncWorkers;
};
