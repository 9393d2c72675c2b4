/*
 * Shows and stores the general settings of an organizing operation in three combo boxes and two
 * spin boxes. FillTab copies the values into the controls and UpdateOperation writes them back,
 * the process mode and compression level to the operation itself and the other three to its
 * process options. Nothing is written between the two calls by the code here.
 */
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

constexpr TRV_ComboItem kHsmProcessModes[] = {
    {"Organize Files With Preview", nullptr, TRV_HSM_PROCESS_PREVIEW},
    {"Organize Files Without Preview", nullptr, TRV_HSM_PROCESS_NO_PREVIEW}};
constexpr TRV_ComboItem kHsmCompressionLevels[] = {
    {"Maximum Speed", nullptr, TRV_HSM_COMPRESSION_MIN},
    {"Normal Compression", nullptr, TRV_HSM_COMPRESSION_NORMAL},
    {"Maximum Compression", nullptr, TRV_HSM_COMPRESSION_MAX}};
// The codes equal the row positions (Low Speed is row 2 with code 2), and the mode goes through
// the combo index helpers, so keep both in step when adding a row.
constexpr TRV_ComboItem kHsmPerfModes[] = {
    {"Full Speed", nullptr, 0}, {"Medium Speed", nullptr, 1}, {"Low Speed", nullptr, 2}};

}  // namespace

TRV_HsmOptionsTabG::TRV_HsmOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_HsmOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ProcessModeBox = TRV_NewComboRow(this, kHsmProcessModes, std::size(kHsmProcessModes));
    m_CompressionBox = TRV_NewComboRow(this, kHsmCompressionLevels, std::size(kHsmCompressionLevels));
    m_PerfModeBox = TRV_NewComboRow(this, kHsmPerfModes, std::size(kHsmPerfModes));
    TRV_BindCombo<TRV_HsmOperation>(m_ProcessModeBox, "ProcessMode");
    TRV_BindCombo(m_PerfModeBox, TRV_PROCESS_PERF_MODE);
    m_ScanThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_StreamsBox = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    // Controls and labels are paired by position, so entry 1 puts "Compression Level:" beside
    // m_CompressionBox. A new row needs an entry in both arrays and a higher count in the call
    // below.
    QWidget* const controls[] = {m_ProcessModeBox, m_CompressionBox, m_PerfModeBox, m_ScanThreadsBox, m_StreamsBox};
    const char* const labels[] = {"Process Mode:", "Compression Level:", "Performance Mode:", "Dir Scanning Threads:",
                                  "File Processing Threads:"};
    TRV_AddFormRows(this, m_Layout, labels, controls, 5, 150);
}

int TRV_HsmOptionsTabG::FillTab(TRV_HsmOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    TRV_ShowComboIndex(m_ProcessModeBox, operation->GetProcessMode());
    // The level is looked up by its code, so the order of the compression rows is free. A level
    // without a row leaves the box with no current entry, which UpdateOperation relies on to keep
    // the stored level.
    m_CompressionBox->setCurrentIndex(TRV_FindComboCode(m_CompressionBox, operation->GetCompressionLevel()));
    TRV_ShowComboIndex(m_PerfModeBox, options->GetPerfMode());
    TRV_ShowSpinValue(m_ScanThreadsBox, options->GetDirScanThreads());
    TRV_ShowSpinValue(m_StreamsBox, options->GetStreamCount());
    return 1;
}

int TRV_HsmOptionsTabG::UpdateOperation(TRV_HsmOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    operation->SetProcessMode(TRV_ReadComboIndex(m_ProcessModeBox, operation->GetProcessMode()));
    // A stored level without an entry stays until the user picks one.
    if (m_CompressionBox->currentIndex() >= 0)
        operation->SetCompressionLevel(m_CompressionBox->currentData(Qt::UserRole).toUInt());
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfModeBox, options->GetPerfMode()));
    // The spin boxes hold signed numbers, so their ranges must not go below 0: a -1 would be
    // stored as 4294967295.
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreadsBox->value()));
    options->SetStreamCount(static_cast<uint32_t>(m_StreamsBox->value()));
    return 1;
}
