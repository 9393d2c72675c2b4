#include "opdialogs/rts/TRV_RtsOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

constexpr TRV_ComboItem kRtsProcessModes[] = {{"Sync Individual Files in Real-Time", nullptr, 0}};
constexpr TRV_ComboItem kRtsPerfModes[] = {
    {"Full Speed", nullptr, 0}, {"Medium Speed", nullptr, 1}, {"Low Speed", nullptr, 2}};
constexpr TRV_ComboItem kRtsScanModes[] = {{"Sequential", nullptr, 0}, {"Parallel", nullptr, 1}};

void ShowRtsPosition(QComboBox* box, uint32_t index)
{
    box->setCurrentIndex(index < static_cast<uint32_t>(box->count()) ? static_cast<int>(index) : -1);
}

uint32_t ReadRtsPosition(const QComboBox* box, uint32_t stored)
{
    return box->currentIndex() < 0 ? stored : static_cast<uint32_t>(box->currentIndex());
}

}  // namespace

TRV_RtsOptionsTabG::TRV_RtsOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RtsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ProcessModeBox = TRV_NewComboRow(this, kRtsProcessModes, std::size(kRtsProcessModes));
    m_PerfModeBox = TRV_NewComboRow(this, kRtsPerfModes, std::size(kRtsPerfModes));
    m_ScanModeBox = TRV_NewComboRow(this, kRtsScanModes, std::size(kRtsScanModes));
    m_ScanThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_SyncThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    QWidget* const controls[] = {m_ProcessModeBox, m_PerfModeBox, m_ScanModeBox, m_ScanThreadsBox, m_SyncThreadsBox};
    const char* const labels[] = {"Process Mode:", "Performance Mode:", "Dir Scan Mode:", "Dir Scan Threads:",
                                  "File Sync Threads:"};
    TRV_AddFormRows(this, m_Layout, labels, controls, 5, 120);
}

int TRV_RtsOptionsTabG::FillTab(TRV_RtsOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    ShowRtsPosition(m_PerfModeBox, options->GetPerfMode());
    TRV_ShowSpinValue(m_SyncThreadsBox, options->GetStreamCount());
    TRV_ShowSpinValue(m_ScanThreadsBox, options->GetDirScanThreads());
    ShowRtsPosition(m_ScanModeBox, options->GetDirScanMode());
    return 1;
}

int TRV_RtsOptionsTabG::UpdateOperation(TRV_RtsOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetPerfMode(ReadRtsPosition(m_PerfModeBox, options->GetPerfMode()));
    options->SetStreamCount(static_cast<uint32_t>(m_SyncThreadsBox->value()));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreadsBox->value()));
    options->SetDirScanMode(ReadRtsPosition(m_ScanModeBox, options->GetDirScanMode()));
    return 1;
}
