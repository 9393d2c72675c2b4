#include "opdialogs/TRV_ScanOptionsRows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "scan/TRV_FileScanner.h"

namespace {

QSpinBox* NewThreadsBox(QWidget* page)
{
    auto* box = new QSpinBox(page);
    box->setFixedHeight(24);
    box->setRange(1, static_cast<int>(TRV_SCAN_MAX_THREADS));
    box->setValue(1);
    return box;
}

QComboBox* NewIndexBox(QWidget* page, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    for (const char* item : items)
        box->addItem(item);
    return box;
}


}  // namespace

void TRV_ScanOptionsRows::AddRow(QWidget* page, QGridLayout* grid, int row, const char* label, QWidget* control)
{
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    grid->addWidget(text, row, 0, 1, 2);
    grid->addWidget(control, row, 2, 1, 3);
}

QLabel* TRV_ScanOptionsRows::AddNarrowRow(QWidget* page, QGridLayout* grid, int row, const char* label,
                                          QWidget* control)
{
    auto* text = new QLabel(label, page);
    text->setFixedHeight(24);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
    return text;
}

TRV_ScanOptionsRows::TRV_ScanOptionsRows(QWidget* page, QGridLayout* grid, int firstRow, const Labels& labels,
                                         Form form)
{
    m_Threads = NewThreadsBox(page);
    m_ScanThreads = NewThreadsBox(page);
    m_ScanMode = NewIndexBox(page, {"Fault Tolerant", "High Performance"});
    m_PerfMode = NewIndexBox(page, {"Full Speed", "Medium Speed", "Low Speed"});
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

int TRV_ScanOptionsRows::Fill(const TRV_ProcessOptions* options)
{
    m_ScanThreads->setValue(static_cast<int>(std::min<uint32_t>(options->GetDirScanThreads(), INT32_MAX)));
    TRV_ShowComboIndex(m_ScanMode, options->GetDirScanMode());
    m_Threads->setValue(static_cast<int>(std::min<uint32_t>(options->GetStreamCount(), INT32_MAX)));
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
    return 1;
}

int TRV_ScanOptionsRows::Update(TRV_ProcessOptions* options) const
{
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    options->SetDirScanMode(TRV_ReadComboIndex(m_ScanMode, options->GetDirScanMode()));
    options->SetStreamCount(static_cast<uint32_t>(m_Threads->value()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    return 1;
}
