/*
 * Lays out the Advanced page and moves its values between the controls and an operation. FillTab
 * and UpdateOperation mirror each other: the signature and the change limit live in the operation
 * itself, the speed and thread counts in its process options. The signature box is matched by item
 * code, the performance box by position.
 */
#include "opdialogs/integrity/TRV_FimOptionsTabG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include <climits>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"

namespace {

// CRC64 and CRC32 (3 and 4) are no integrity signatures.
constexpr TRV_ComboItem kFimSignatures[] = {
    {"Verify SHA-256 Signature", nullptr, 0},   {"Verify SHA-512 Signature", nullptr, 7},
    {"Verify SHA-1 Signature", nullptr, 1},     {"Verify MD5 Signature", nullptr, 2},
    {"Verify BLAKE2-S Signature", nullptr, 5},  {"Verify BLAKE2-B Signature", nullptr, 6},
};

}  // namespace

TRV_FimOptionsTabG::TRV_FimOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_FimOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_SignatureBox = new QComboBox(this);
    m_SignatureBox->setFixedHeight(24);
    TRV_FillCombo(m_SignatureBox, kFimSignatures);
    m_PerfModeBox = new QComboBox(this);
    m_PerfModeBox->setFixedHeight(24);
    // The position is the stored value: 0 full, 1 medium, 2 low. Inserting or reordering texts
    // would change what saved settings mean.
    m_PerfModeBox->addItems({"Full Speed", "Medium Speed", "Low Speed"});
    TRV_BindCombo(m_PerfModeBox, TRV_PROCESS_PERF_MODE);
    // Takes the option's own range and caps it at kMaxThreads, so a wider range does not reach the
    // user.
    m_ThreadsBox = TRV_NewSpinOfRange(this, TRV_PROCESS_STREAM_COUNT,
                                      TRV_ProcessOptions::RangeOf(TRV_PROCESS_STREAM_COUNT).Capped(kMaxThreads), 1);
    m_ScanThreadsBox = TRV_NewSettingSpin(this, TRV_PROCESS_DIR_SCAN_THREADS);
    m_MaxChangeCheck = new QCheckBox("Abort Verification After:", this);
    m_MaxChangeCheck->setFixedHeight(24);
    m_MaxChangeBox = TRV_NewSettingSpin<TRV_FimOperation>(this, "MaxChange", 1000, nullptr, " Changes Detected");
    m_Layout->addWidget(TRV_NewRowLabel(this, "File Verification Mode:", 160), 0, 0);
    m_Layout->addWidget(m_SignatureBox, 0, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Performance Mode:", 0), 1, 0);
    m_Layout->addWidget(m_PerfModeBox, 1, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Process Threads:", 0), 2, 0);
    m_Layout->addWidget(m_ThreadsBox, 2, 1);
    m_Layout->addWidget(TRV_NewRowLabel(this, "Dir Scan Threads:", 0), 3, 0);
    m_Layout->addWidget(m_ScanThreadsBox, 3, 1);
    m_Layout->addWidget(m_MaxChangeCheck, 4, 0);
    m_Layout->addWidget(m_MaxChangeBox, 4, 1);
    m_Layout->setRowStretch(5, 1);
    connect(m_MaxChangeCheck, &QCheckBox::clicked, this, &TRV_FimOptionsTabG::MaxChangeClicked);
}

int TRV_FimOptionsTabG::FillTab(TRV_FimOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    m_MaxChangeCheck->setChecked(operation->GetUseMaxChange() != 0);
    TRV_ShowSpinValue(m_MaxChangeBox, operation->GetMaxChange());
    const uint32_t mode = options->GetPerfMode();
    // Modes 0 to 2 select their row; 3 or more gives -1, an empty box, which UpdateOperation takes
    // as a sign to keep the stored mode.
    m_PerfModeBox->setCurrentIndex(mode < 3 ? static_cast<int>(mode) : -1);
    TRV_ShowSpinValue(m_ScanThreadsBox, options->GetDirScanThreads());
    TRV_ShowSpinValue(m_ThreadsBox, options->GetStreamCount());
    // The code is looked up, not used as an index: stored type 7 selects row 1, SHA-512.
    m_SignatureBox->setCurrentIndex(TRV_FindComboCode(m_SignatureBox, operation->GetSignatureType()));
    // setChecked emits no clicked signal, so the enabled state of the limit box has to be brought
    // in line here.
    MaxChangeClicked();
    return 1;
}

int TRV_FimOptionsTabG::UpdateOperation(TRV_FimOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    operation->SetUseMaxChange(m_MaxChangeCheck->isChecked() ? 1 : 0);
    // Written even while the limit is switched off, so the number is kept for when the check box
    // is set again.
    operation->SetMaxChange(static_cast<uint32_t>(m_MaxChangeBox->value()));
    // Without this test, saving would overwrite a mode the box cannot show.
    if (m_PerfModeBox->currentIndex() >= 0)
        options->SetPerfMode(TRV_ComboPosition(m_PerfModeBox));
    options->SetDirScanThreads(static_cast<uint32_t>(m_ScanThreadsBox->value()));
    options->SetStreamCount(static_cast<uint32_t>(m_ThreadsBox->value()));
    operation->SetSignatureType(TRV_ComboCode(m_SignatureBox));
    return 1;
}

void TRV_FimOptionsTabG::MaxChangeClicked()
{
    m_MaxChangeBox->setEnabled(m_MaxChangeCheck->isChecked());
}
