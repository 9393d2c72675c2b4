/*
 * Builds the options page of a compression operation and moves its values in both directions. The
 * constructor lays five controls out in a grid, FillTab shows the operation's values in them and
 * UpdateOperation writes them back. The compression level and the move flag belong to the
 * operation itself, while the thread counts and the performance mode belong to its process
 * options.
 */
#include "setup/TRV_ZipOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "monitordialogs/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_ScanOptionsRows.h"
#include "options/TRV_ProcessOptions.h"
#include "setup/TRV_SetupRows.h"

namespace {

// Position of the move entry in the file copy mode box. The constructor adds it second, and both
// FillTab and UpdateOperation depend on that order.
constexpr int kMoveIndex = 1;

}  // namespace

TRV_ZipOptionsTabG::TRV_ZipOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ZipOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Level = TRV_NewRowSpin(this, 0, 9, 6, "", "");
    m_Threads = TRV_NewRowSpin(this, 0, 128, 1, "", "");
    m_ScanThreads = TRV_NewRowSpin(this, 1, 128, 1, "", "");
    m_PerfMode = TRV_NewComboRow(this);
    for (const char* mode : {"Full Speed", "Medium Speed", "Low Speed"})
        m_PerfMode->addItem(mode);
    m_CopyMode = TRV_NewComboRow(this);
    m_CopyMode->addItem("Copy Files To Compressed Archive");
    m_CopyMode->addItem("Move Files To Compressed Archive");
    const struct {
        const char* Label;
        QWidget* Control;
    } rows[] = {
        {"Compression Level:", m_Level},     {"Compression Threads:", m_Threads},
        {"Dir Scan Threads:", m_ScanThreads}, {"Performance Mode:", m_PerfMode},
        {"File Copy Mode:", m_CopyMode},
    };
    int row = 0;
    for (const auto& r : rows) {
        QLabel* label = TRV_ScanOptionsRows::AddNarrowRow(this, m_Layout, row, r.Label, r.Control);
        // One label with a fixed width is enough to widen the column, because the cells of a grid
        // column share their width.
        if (row == 0)
            label->setFixedWidth(128);
        ++row;
    }
    // After the loop row is 5, one past the last control, so spare height gathers below the form
    // and does not spread between its rows.
    m_Layout->setRowStretch(row, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_ZipOptionsTabG::FillTab(TRV_ZipOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    TRV_ShowSpinValue(m_Level, operation->GetZipLevel());
    TRV_ShowSpinValue(m_Threads, options->GetStreamCount());
    TRV_ShowSpinValue(m_ScanThreads, options->GetDirScanThreads());
    TRV_ShowComboIndex(m_PerfMode, options->GetPerfMode());
    if (operation->IsMove())
        m_CopyMode->setCurrentIndex(kMoveIndex);
    return 1;
}

int TRV_ZipOptionsTabG::UpdateOperation(TRV_ZipOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    operation->SetZipLevel(static_cast<uint32_t>(m_Level->value()));
    options->SetStreamCount(static_cast<uint32_t>(m_Threads->value()));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreads->value()));
    options->SetPerfMode(TRV_ReadComboIndex(m_PerfMode, options->GetPerfMode()));
    operation->SetMove(m_CopyMode->currentIndex() == kMoveIndex ? 1 : 0);
    return 1;
}
