/*
 * Builds the options page of a real-time sync operation and moves its values in both directions.
 * The constructor lays out five labelled controls; FillTab shows the operation's process options
 * in them and UpdateOperation writes them back, so FillTab has to run first or the constructor's
 * defaults would overwrite the stored options. A stored mode that a list does not hold shows as an
 * empty selection and survives the round trip. The process mode box has a single entry and takes
 * no part in either copy.
 */
#include "setup/TRV_RtsOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "opdialogs/TRV_OpDlgSupport.h"
#include "options/TRV_ProcessOptions.h"
#include "scan/TRV_FileScanner.h"

namespace {

constexpr TRV_ComboItem kRtsProcessModes[] = {{"Sync Individual Files in Real-Time", nullptr, 0}};
// Modes are shown and read by position, which here equals the number in each item; reordering the
// rows would change the meaning of stored options.
constexpr TRV_ComboItem kRtsPerfModes[] = {
    {"Full Speed", nullptr, 0}, {"Medium Speed", nullptr, 1}, {"Low Speed", nullptr, 2}};
constexpr TRV_ComboItem kRtsScanModes[] = {{"Sequential", nullptr, 0}, {"Parallel", nullptr, 1}};

QComboBox* NewRtsCombo(QWidget* page, const TRV_ComboItem* items, size_t count)
{
    auto* box = new QComboBox(page);
    box->setFixedHeight(24);
    TRV_FillCombo(box, items, count);
    return box;
}

QSpinBox* NewRtsThreadsBox(QWidget* page)
{
    auto* box = new QSpinBox(page);
    box->setFixedHeight(24);
    // QSpinBox clamps what setValue gives it: a stored count of 0 shows as 1, and UpdateOperation
    // then stores that 1.
    box->setRange(1, static_cast<int>(TRV_SCAN_MAX_THREADS));
    box->setValue(1);
    return box;
}

void ShowRtsPosition(QComboBox* box, uint32_t index)
{
    // With three entries, index 2 selects the last one and index 3 clears the selection.
    box->setCurrentIndex(index < static_cast<uint32_t>(box->count()) ? static_cast<int>(index) : -1);
}

uint32_t ReadRtsPosition(const QComboBox* box, uint32_t stored)
{
    // A stored 7 that ShowRtsPosition could not select comes back as 7 instead of being replaced
    // by a default.
    return box->currentIndex() < 0 ? stored : static_cast<uint32_t>(box->currentIndex());
}

}  // namespace

TRV_RtsOptionsTabG::TRV_RtsOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_RtsOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ProcessModeBox = NewRtsCombo(this, kRtsProcessModes, std::size(kRtsProcessModes));
    m_PerfModeBox = NewRtsCombo(this, kRtsPerfModes, std::size(kRtsPerfModes));
    m_ScanModeBox = NewRtsCombo(this, kRtsScanModes, std::size(kRtsScanModes));
    m_ScanThreadsBox = NewRtsThreadsBox(this);
    m_SyncThreadsBox = NewRtsThreadsBox(this);
    // Entry n of controls and of labels forms grid row n, so both arrays, the loop bound and the
    // stretch row below change together.
    QWidget* controls[] = {m_ProcessModeBox, m_PerfModeBox, m_ScanModeBox, m_ScanThreadsBox, m_SyncThreadsBox};
    const char* labels[] = {"Process Mode:", "Performance Mode:", "Dir Scan Mode:", "Dir Scan Threads:",
                            "File Sync Threads:"};
    for (int row = 0; row < 5; ++row) {
        auto* label = new QLabel(labels[row], this);
        if (row == 0)
            label->setFixedSize(std::max(120, label->sizeHint().width()), 24);
        else
            label->setFixedHeight(24);
        m_Layout->addWidget(label, row, 0);
        m_Layout->addWidget(controls[row], row, 1);
    }
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(1, 1);
}

int TRV_RtsOptionsTabG::FillTab(TRV_RtsOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    ShowRtsPosition(m_PerfModeBox, options->GetPerfMode());
    // Capping at INT_MAX before the cast keeps a huge count positive, so the box clamps it to its
    // maximum and not to 1.
    m_SyncThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetStreamCount(), INT_MAX)));
    m_ScanThreadsBox->setValue(static_cast<int>(std::min<uint32_t>(options->GetDirScanThreads(), INT_MAX)));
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
