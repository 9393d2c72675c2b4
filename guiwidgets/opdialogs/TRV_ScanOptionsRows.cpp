/*
 * Creates four scan settings controls on a page's grid and copies them from and to the process
 * options. The constructor makes the same controls for either form and only places them
 * differently, so Fill and Update need not know the layout. Both modes are kept as list positions,
 * unlike lists whose items carry a code.
 */
#include "opdialogs/TRV_ScanOptionsRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "options/TRV_ProcessOptions.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

// The order of the items is part of the stored format: the first is code 0, so new items belong at
// the end.
QComboBox* NewIndexBox(QWidget* page, const char* key, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    for (const char* item : items)
        box->addItem(item);
    TRV_BindCombo(box, key);
    return box;
}


}  // namespace

void TRV_ScanOptionsRows::AddRow(QWidget* page, QGridLayout* grid, int row, const char* label, QWidget* control)
{
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    // The label covers columns 0 and 1 and the control columns 2 to 4, so this form needs a grid
    // of five columns.
    grid->addWidget(text, row, 0, 1, 2);
    grid->addWidget(control, row, 2, 1, 3);
}

QLabel* TRV_ScanOptionsRows::AddNarrowRow(QWidget* page, QGridLayout* grid, int row, const char* label,
                                          QWidget* control)
{
    // The label is returned for callers that need to reach it later; the page owns it as its Qt
    // parent.
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
    return text;
}

TRV_ScanOptionsRows::TRV_ScanOptionsRows(QWidget* page, QGridLayout* grid, int firstRow, const Labels& labels,
                                         Form form)
{
    m_Threads = TRV_NewSettingSpin(page, TRV_PROCESS_STREAM_COUNT);
    m_ScanThreads = TRV_NewSettingSpin(page, TRV_PROCESS_DIR_SCAN_THREADS);
    m_ScanMode = NewIndexBox(page, TRV_PROCESS_DIR_SCAN_MODE, {"Fault Tolerant", "High Performance"});
    // Same setting key and order as the mode table of the performance page; the two lists must
    // agree, or one stored code would show as different modes.
    m_PerfMode = NewIndexBox(page, TRV_PROCESS_PERF_MODE, {"Full Speed", "Medium Speed", "Low Speed"});
    // This form lists the rows in the reverse order of the other one. Both take four rows: with
    // firstRow 2 they fill rows 2 to 5, and the caller's next free row is 6.
    if (form == Form::TwoColumns) {
        AddNarrowRow(page, grid, firstRow, labels.PerfMode, m_PerfMode);
        AddNarrowRow(page, grid, firstRow + 1, labels.ScanMode, m_ScanMode);
        AddNarrowRow(page, grid, firstRow + 2, labels.ScanThreads, m_ScanThreads);
        AddNarrowRow(page, grid, firstRow + 3, labels.Threads, m_Threads);
        return;
    }
    AddRow(page, grid, firstRow, labels.Threads, m_Threads);
    AddRow(page, grid, firstRow + 1, labels.ScanThreads, m_ScanThreads);
    AddRow(page, grid, firstRow + 2, labels.ScanMode, m_ScanMode);
    AddRow(page, grid, firstRow + 3, labels.PerfMode, m_PerfMode);
}

// Only the controls are changed; the options are read and not kept, so later changes to them need
// another Fill.
int TRV_ScanOptionsRows::Fill(const TRV_ProcessOptions* options)
{
    TRV_ShowSpinValue(m_ScanThreads, options->GetDirScanThreads());
    TRV_ShowComboIndex(m_ScanMode, options->GetDirScanMode());
    TRV_ShowSpinValue(m_Threads, options->GetStreamCount());
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
    return 1;
}

int TRV_ScanOptionsRows::Update(TRV_ProcessOptions* options) const
{
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    // The mode already in the options is passed in beside the box, so the options are input as
    // well as output and should hold the loaded settings before Update is called. The old mode is
    // read before the setter replaces it.
    options->SetDirScanMode(TRV_ReadComboIndex(m_ScanMode, options->GetDirScanMode()));
    options->SetStreamCount(static_cast<uint32_t>(m_Threads->value()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    return 1;
}
