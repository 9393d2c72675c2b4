/*
 * Lays out the performance, directory scan, thread and search data settings of a search operation
 * and moves them both ways. FillTab copies the operation into the controls, and UpdateOperation
 * writes the controls back, partly to the operation's process options and partly to the operation
 * itself. Nothing is written in between, so edits take effect only through UpdateOperation.
 */
#include "opdialogs/TRV_SearchOptionsTabO.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "scan/TRV_FileScanner.h"

namespace {

// The range goes in before the value because a spin box holds setValue to its current range.
QSpinBox* NewSpin(QWidget* page, int minimum, int maximum, int value, const char* suffix)
{
    auto* box = new QSpinBox(page);
    box->setFixedHeight(24);
    box->setRange(minimum, maximum);
    box->setValue(value);
    if (suffix)
        box->setSuffix(suffix);
    return box;
}

QComboBox* NewCombo(QWidget* page, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    for (const char* item : items)
        box->addItem(item);
    return box;
}

// Appends below the existing rows. An empty grid already counts one row, so the first control
// lands in row 1 and the page's six controls fill rows 1 to 6.
void AddRow(QWidget* page, QGridLayout* grid, const char* label, QWidget* control)
{
    int row = grid->rowCount();
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
}

// Compares as unsigned before the cast, so a huge stored value cannot turn negative: 4294967295
// with a maximum of 100 gives 100. The lower bound is left to the spin box, which shows a thread
// count of 0 as 1.
int Bounded(uint32_t value, const QSpinBox* box)
{
    return static_cast<int>(std::min<uint32_t>(value, static_cast<uint32_t>(box->maximum())));
}


}  // namespace

TRV_SearchOptionsTabO::TRV_SearchOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_SearchOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    const int threads = static_cast<int>(TRV_SCAN_MAX_THREADS);
    // The modes are exchanged with the options by item index, so the order of the items in both
    // combo boxes matters.
    m_PerfMode = NewCombo(this, {"Full Speed", "Medium Speed", "Low Speed"});
    m_ScanMode = NewCombo(this, {"Fault Tolerant", "High Performance"});
    m_ScanThreads = NewSpin(this, 1, threads, 1, nullptr);
    m_Threads = NewSpin(this, 1, threads, 1, nullptr);
    m_Prefix = NewSpin(this, 0, 100, 10, " Characters");
    m_Suffix = NewSpin(this, 0, 100, 10, " Characters");
    m_Layout->setRowStretch(0, 0);
    AddRow(this, m_Layout, "Performance Mode:", m_PerfMode);
    AddRow(this, m_Layout, "Dir Scan Mode:", m_ScanMode);
    AddRow(this, m_Layout, "Dir Scan Threads:", m_ScanThreads);
    AddRow(this, m_Layout, "File Search Threads:", m_Threads);
    AddRow(this, m_Layout, "Search Data Prefix:", m_Prefix);
    AddRow(this, m_Layout, "Search Data Suffix:", m_Suffix);
    // The row after the last control takes the spare height and keeps the form at the top.
    m_Layout->setRowStretch(m_Layout->rowCount(), 1);
}

int TRV_SearchOptionsTabO::FillTab(TRV_SearchOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    m_ScanThreads->setValue(Bounded(options->GetDirScanThreads(), m_ScanThreads));
    TRV_ShowComboIndex(m_ScanMode, options->GetDirScanMode());
    m_Threads->setValue(Bounded(options->GetStreamCount(), m_Threads));
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
    m_Prefix->setValue(Bounded(operation->GetSearchDataPrefix(), m_Prefix));
    m_Suffix->setValue(Bounded(operation->GetSearchDataSuffix(), m_Suffix));
    return 1;
}

// The spin boxes write back what they show: a stored prefix of 250 appears as 100 and is saved as
// 100. For the combo boxes the stored mode is passed along with the box.
int TRV_SearchOptionsTabO::UpdateOperation(TRV_SearchOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    options->SetDirScanMode(TRV_ReadComboIndex(m_ScanMode, options->GetDirScanMode()));
    options->SetStreamCount(static_cast<uint32_t>(m_Threads->value()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    operation->SetSearchDataPrefix(static_cast<uint32_t>(m_Prefix->value()));
    operation->SetSearchDataSuffix(static_cast<uint32_t>(m_Suffix->value()));
    return 1;
}
