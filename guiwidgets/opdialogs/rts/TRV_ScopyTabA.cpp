#include "opdialogs/rts/TRV_ScopyTabA.h"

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

constexpr TRV_ComboItem kOverwriteModes[] = {
    {"Overwrite File and Continue", nullptr, 0},
    {"Overwrite If Source Is Newer", nullptr, 3},
    {"Skip File and Continue", nullptr, 1},
};

}  // namespace

TRV_ScopyTabA::TRV_ScopyTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ScopyTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Overwrite = TRV_NewComboRow(this);
    TRV_FillCombo(m_Overwrite, kOverwriteModes);
    m_Compression = TRV_NewCompressionLevelBox(this);
    m_PerfMode = TRV_NewPerfModeBox(this);
    m_ScanThreads = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_CopyThreads = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    const TRV_SecureRow rows[] = {
        {"If Dest File Exists:", m_Overwrite},   {"Compression Level:", m_Compression},
        {"Performance Mode:", m_PerfMode},       {"Dir Scan Threads:", m_ScanThreads},
        {"File Copy Threads:", m_CopyThreads},
    };
    TRV_AddSecureRows(this, m_Layout, rows);
}

int TRV_ScopyTabA::FillTab(TRV_ScopyOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    TRV_ShowComboCode(m_Overwrite, options->GetOverwriteMode());
    TRV_ShowComboCode(m_Compression, operation->GetCompressionLevel());
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
    TRV_ShowSpinValue(m_ScanThreads, options->GetDirScanThreads());
    TRV_ShowSpinValue(m_CopyThreads, options->GetStreamCount());
    return 1;
}

int TRV_ScopyTabA::UpdateOperation(TRV_ScopyOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetOverwriteMode(TRV_ReadComboCode(m_Overwrite, options->GetOverwriteMode()));
    operation->SetCompressionLevel(TRV_ReadComboCode(m_Compression, operation->GetCompressionLevel()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    options->SetStreamCount(static_cast<uint32_t>(m_CopyThreads->value()));
    return 1;
}
