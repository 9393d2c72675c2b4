/*
 * Shows the scan and sorting settings of an operation as one spin box and four combo boxes whose
 * item positions are the stored values. FillTab selects items through ShowPosition and
 * UpdateOperation reads them back through ReadPosition, which together carry an unknown value
 * through unchanged. Thread count, scan mode and performance mode are kept in the process options,
 * the counting and sorting modes in the operation itself.
 */
#include "opdialogs/size/TRV_SizeOptionsTabO.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// The order of the items is part of the stored format, since the position is saved as the value.
// New items belong at the end; inserting one earlier would change what existing settings mean.
QComboBox* NewPositionBox(QWidget* page, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    for (const char* item : items)
        box->addItem(item);
    return box;
}

// An index past the last item selects nothing. In the three-item performance box, 2 shows "Low
// Speed" while 3 gives -1, an empty selection.
void ShowPosition(QComboBox* box, uint32_t index)
{
    box->setCurrentIndex(index < static_cast<uint32_t>(box->count()) ? static_cast<int>(index) : -1);
}

// With no item selected the stored value is returned, so writing it back changes nothing. A stored
// 3 in the performance box stays 3 until the user picks an item.
uint32_t ReadPosition(const QComboBox* box, uint32_t stored)
{
    return box->currentIndex() < 0 ? stored : static_cast<uint32_t>(box->currentIndex());
}

void AddAdvancedRow(QWidget* page, QGridLayout* grid, int row, const char* text, QWidget* control)
{
    auto* label = new QLabel(text, page);
    label->setFixedHeight(24);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
}

}  // namespace

TRV_SizeOptionsTabO::TRV_SizeOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SizeOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_ScanModeBox = NewPositionBox(this, {"Fault Tolerant", "High Performance"});
    m_PerfModeBox = NewPositionBox(this, {"Full Speed", "Medium Speed", "Low Speed"});
    m_CountModeBox = NewPositionBox(this, {"Exact File Size", "Actual Size on Disk"});
    m_SortingBox = NewPositionBox(this, {"Disk Space Descending", "File Count Descending", "Disk Space Ascending",
                                      "File Count Ascending"});
    AddAdvancedRow(this, m_Layout, 0, "Disk Space Analysis Threads:", m_ThreadsBox);
    AddAdvancedRow(this, m_Layout, 1, "Disk Space Analysis Mode:", m_ScanModeBox);
    AddAdvancedRow(this, m_Layout, 2, "Analysis Performance Mode:", m_PerfModeBox);
    AddAdvancedRow(this, m_Layout, 3, "Count Used Disk Space By:", m_CountModeBox);
    AddAdvancedRow(this, m_Layout, 4, "Sort Analysis Results By:", m_SortingBox);
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_SizeOptionsTabO::FillTab(TRV_SizeOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    // The count is capped at INT_MAX before the cast, so that a large unsigned value does not
    // become negative.
    m_ThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetDirScanThreads(), INT_MAX)));
    ShowPosition(m_ScanModeBox, options->GetDirScanMode());
    ShowPosition(m_PerfModeBox, options->GetPerfMode());
    ShowPosition(m_CountModeBox, operation->GetDscMode());
    ShowPosition(m_SortingBox, operation->GetSortingMode());
    return 1;
}

int TRV_SizeOptionsTabO::UpdateOperation(TRV_SizeOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetDirScanThreads(static_cast<uint32_t>(m_ThreadsBox->value()));
    // The current value is read from the same options object just before it is set, as the
    // fallback for an empty selection.
    options->SetDirScanMode(ReadPosition(m_ScanModeBox, options->GetDirScanMode()));
    options->SetPerfMode(ReadPosition(m_PerfModeBox, options->GetPerfMode()));
    operation->SetDscMode(ReadPosition(m_CountModeBox, operation->GetDscMode()));
    operation->SetSortingMode(ReadPosition(m_SortingBox, operation->GetSortingMode()));
    return 1;
}
