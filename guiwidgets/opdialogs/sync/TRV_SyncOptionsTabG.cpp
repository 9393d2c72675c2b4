/*
 * Shows and writes back the general synchronization settings, which are split between the
 * operation itself (sync mode, emptied side) and its process options (performance, scanning,
 * threads). FillTab and UpdateOperation mirror each other and must cover the same settings. The
 * combos go through ShowSyncPosition and ReadSyncPosition, which together preserve a stored value
 * the list does not know.
 */
#include "opdialogs/sync/TRV_SyncOptionsTabG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// The codes equal the positions, 0 to 7, and this page stores the position as the setting.
// Reordering the items or inserting one in the middle would therefore change what saved values
// mean; the two tables below depend on the same rule.
constexpr TRV_ComboItem kSyncModes[] = {
    {"Synchronize Destination Directory", ":/images/gar_16px.png", 0},
    {"Update Destination Directory", ":/images/gar_16px.png", 1},
    {"Accumulate and Update Files in Destination", ":/images/gar_16px.png", 2},
    {"Two-Way File Synchronization", ":/images/sync_16px.png", 3},
    {"Two-Way Accumulation and Update", ":/images/sync_16px.png", 4},
    {"Compress & Sync Destination Directory", ":/images/gzip_file_16px.png", 5},
    {"Compress & Update Destination Directory", ":/images/gzip_file_16px.png", 6},
    {"Compress & Accumulate Files in Destination", ":/images/gzip_copy_16px.png", 7},
};
constexpr TRV_ComboItem kPerfModes[] = {{"Full Speed", nullptr, 0}, {"Medium Speed", nullptr, 1}, {"Low Speed", nullptr, 2}};
constexpr TRV_ComboItem kScanModes[] = {{"Sequential", nullptr, 0}, {"Parallel", nullptr, 1}};

// The count is passed along because the array's size is lost once it becomes a pointer.
QComboBox* NewSyncGeneralCombo(QWidget* page, const TRV_ComboItem* items, size_t count)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    TRV_FillCombo(box, items, count);
    return box;
}

// A value past the end selects nothing: with the eight sync modes, 7 selects the last item and 9
// gives -1. Comparing as unsigned also keeps very large values from turning into negative
// positions.
void ShowSyncPosition(QComboBox* box, uint32_t index)
{
    box->setCurrentIndex(index < static_cast<uint32_t>(box->count()) ? static_cast<int>(index) : -1);
}

// Counterpart of ShowSyncPosition: with no item selected the stored value is returned, so an
// unknown 9 is written back as 9 unless the user picks an item.
uint32_t ReadSyncPosition(const QComboBox* box, uint32_t stored)
{
    return box->currentIndex() < 0 ? stored : static_cast<uint32_t>(box->currentIndex());
}

void AddSyncGeneralRow(QWidget* page, QGridLayout* grid, int row, const char* text, QWidget* control)
{
    auto* label = new QLabel(text, page);
    label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

}  // namespace

TRV_SyncOptionsTabG::TRV_SyncOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SyncOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_SyncModeBox = NewSyncGeneralCombo(this, kSyncModes, std::size(kSyncModes));
    m_PerfModeBox = NewSyncGeneralCombo(this, kPerfModes, std::size(kPerfModes));
    m_ScanModeBox = NewSyncGeneralCombo(this, kScanModes, std::size(kScanModes));
    m_ScanThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_SyncThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_STREAM_COUNT);
    AddSyncGeneralRow(this, m_Layout, 0, "File Sync Mode:", m_SyncModeBox);
    AddSyncGeneralRow(this, m_Layout, 1, "Performance Mode:", m_PerfModeBox);
    AddSyncGeneralRow(this, m_Layout, 2, "Dir Scan Mode:", m_ScanModeBox);
    AddSyncGeneralRow(this, m_Layout, 3, "Dir Scan Threads:", m_ScanThreadsBox);
    AddSyncGeneralRow(this, m_Layout, 4, "File Sync Threads:", m_SyncThreadsBox);
    m_AllowEmptiedBox = new QCheckBox("Go On With An Emptied Side", this);
    m_AllowEmptiedBox->setFixedHeight(24);
    // Spans both columns, as the check box carries its own text and needs no label.
    m_Layout->addWidget(m_AllowEmptiedBox, 5, 0, 1, 2);
    // Row 6 is empty and takes the spare height, which keeps the rows above together at the top.
    m_Layout->setRowStretch(6, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_SyncOptionsTabG::FillTab(TRV_SyncOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    ShowSyncPosition(m_SyncModeBox, operation->GetSyncMode());
    ShowSyncPosition(m_PerfModeBox, options->GetPerfMode());
    // Limited to INT_MAX before the cast, since a larger unsigned count would become negative. The
    // spin box then applies its own range, so unlike the combos it does not preserve an
    // out-of-range count: UpdateOperation stores the limited number.
    m_SyncThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetStreamCount(), INT_MAX)));
    m_ScanThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetDirScanThreads(), INT_MAX)));
    ShowSyncPosition(m_ScanModeBox, options->GetDirScanMode());
    m_AllowEmptiedBox->setChecked(operation->GetAllowEmptied() != 0);
    return 1;
}

int TRV_SyncOptionsTabG::UpdateOperation(TRV_SyncOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    // The fallback is read from the same operation that is written, so an unselected combo leaves
    // its setting unchanged.
    operation->SetSyncMode(ReadSyncPosition(m_SyncModeBox, operation->GetSyncMode()));
    options->SetPerfMode(ReadSyncPosition(m_PerfModeBox, options->GetPerfMode()));
    options->SetStreamCount(static_cast<uint32_t>(m_SyncThreadsBox->value()));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreadsBox->value()));
    options->SetDirScanMode(ReadSyncPosition(m_ScanModeBox, options->GetDirScanMode()));
    // Any nonzero stored value shows as checked and is written back as 1.
    operation->SetAllowEmptied(m_AllowEmptiedBox->isChecked() ? 1 : 0);
    return 1;
}
