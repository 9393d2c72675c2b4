#include "opdialogs/rts/TRV_SsyncTabA.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/rts/TRV_SecureTransferRows.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

// The item position is the sync mode.
constexpr TRV_ComboItem kSyncModes[] = {
    {"Synchronize Destination Directory", ":/images/gar_16px.png", 0},
    {"Update Destination Directory", ":/images/gar_16px.png", 1},
    {"Accumulate and Update Files in Destination", ":/images/gar_16px.png", 2},
    {"Two-Way File Synchronization", ":/images/sync_16px.png", 3},
    {"Two-Way Accumulation and Update", ":/images/sync_16px.png", 4},
};

}  // namespace

TRV_SsyncTabA::TRV_SsyncTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SsyncTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_SyncMode = TRV_NewComboRow(this);
    TRV_FillCombo(m_SyncMode, kSyncModes);
    TRV_BindCombo<TRV_SsyncOperation>(m_SyncMode, "SyncMode");
    m_Compression = TRV_NewCompressionLevelBox(this);
    m_PerfMode = TRV_NewPerfModeBox(this);
    m_ScanWorkers = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_SyncWorkers = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    const TRV_SecureRow rows[] = {
        {"File Sync Mode:", m_SyncMode},     {"Compression Level:", m_Compression},
        {"Performance Mode:", m_PerfMode},   {"Dir Scan Threads:", m_ScanWorkers},
        {"File Sync Threads:", m_SyncWorkers},
    };
    TRV_AddSecureRows(this, m_Layout, rows);
}

int TRV_SsyncTabA::FillTab(TRV_SsyncOperation* operation)
{
    TRV_ShowComboIndex(m_SyncMode, operation->GetSyncMode());
    TRV_ShowComboIndex(m_PerfMode, operation->GetProcessOptions()->GetPerfMode());
    TRV_ShowSpinValue(m_ScanWorkers, operation->GetScanWorkers());
    TRV_ShowSpinValue(m_SyncWorkers, operation->GetSyncWorkers());
    TRV_ShowComboCode(m_Compression, operation->GetCompressionLevel());
    return 1;
}

int TRV_SsyncTabA::UpdateOperation(TRV_SsyncOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    operation->SetSyncMode(TRV_ReadComboIndex(m_SyncMode, operation->GetSyncMode()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    operation->SetScanWorkers(static_cast<uint32_t>(m_ScanWorkers->value()));
    operation->SetSyncWorkers(static_cast<uint32_t>(m_SyncWorkers->value()));
    operation->SetCompressionLevel(TRV_ReadComboCode(m_Compression, operation->GetCompressionLevel()));
    return 1;
}
