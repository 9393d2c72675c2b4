#include "opdialogs/monitor/TRV_MonTriggerDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "settings/TRV_MonOperation.h"

namespace {

QCheckBox* NewTriggerCheck(QWidget* parent, const char* text)
{
    auto* check = new QCheckBox(QString::fromUtf8(text), parent);
    check->setFixedHeight(24);
    return check;
}

QComboBox* NewUnitBox(QWidget* parent, const char* first, const char* second, const char* third)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    box->addItems({first, second, third});
    return box;
}

}  // namespace

TRV_MonTriggerDlg::TRV_MonTriggerDlg(QWidget* parent, const char* title) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setContentsMargins(0, 0, 0, 0);
    m_CountLabel = TRV_NewRowLabel(this, "Execute Actions After Each:", 168);
    m_CountBox = TRV_NewSettingSpin<TRV_MonOperation>(this, "ActionChangeCount", 1000, nullptr, " Changes");
    m_RateCheck = NewTriggerCheck(this, "If Change Rate Is More Than:");
    m_RateBox = TRV_NewSettingSpin<TRV_MonOperation>(this, "TriggerChangeRateValue", 1000, nullptr, " Changes");
    m_RateUnitBox = NewUnitBox(this, "Per Second", "Per Minute", "Per Hour");
    TRV_BindCombo<TRV_MonOperation>(m_RateUnitBox, "TriggerChangeRateUnits");
    m_TimeoutCheck = NewTriggerCheck(this, "Always Execute Actions After:");
    m_TimeoutBox = TRV_NewSettingSpin<TRV_MonOperation>(this, "TriggerTimeoutValue", 24);
    m_TimeoutUnitBox = NewUnitBox(this, "Seconds", "Minutes", "Hours");
    TRV_BindCombo<TRV_MonOperation>(m_TimeoutUnitBox, "TriggerTimeoutUnits");
    grid->addWidget(m_CountLabel, 0, 0);
    grid->addWidget(m_CountBox, 0, 1, 1, 2);
    grid->addWidget(m_RateCheck, 1, 0);
    grid->addWidget(m_RateBox, 1, 1);
    grid->addWidget(m_RateUnitBox, 1, 2);
    grid->addWidget(m_TimeoutCheck, 2, 0);
    grid->addWidget(m_TimeoutBox, 2, 1);
    grid->addWidget(m_TimeoutUnitBox, 2, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    TRV_AddOkCancelRow(this, layout, 0, &m_OkButton, &m_CancelButton);
    connect(m_RateCheck, &QCheckBox::clicked, this, &TRV_MonTriggerDlg::TriggerChangeRateClicked);
    connect(m_TimeoutCheck, &QCheckBox::clicked, this, &TRV_MonTriggerDlg::TriggerTimeoutClicked);
    TriggerChangeRateClicked();
    TriggerTimeoutClicked();
    TRV_FixDialogSize(this, 420, 160);
}

int TRV_MonTriggerDlg::FillDialog(const tagTRV_MON_TRIGGER_OPTIONS* options)
{
    TRV_ShowSpinValue(m_CountBox, options->ActionChangeCount);
    m_RateCheck->setChecked(options->TriggerChangeRate != 0);
    TRV_ShowSpinValue(m_RateBox, options->ChangeRateValue);
    m_RateUnitBox->setCurrentIndex(options->ChangeRateUnits < 3 ? static_cast<int>(options->ChangeRateUnits) : -1);
    m_TimeoutCheck->setChecked(options->TriggerTimeout != 0);
    TRV_ShowSpinValue(m_TimeoutBox, options->TimeoutValue);
    m_TimeoutUnitBox->setCurrentIndex(options->TimeoutUnits < 3 ? static_cast<int>(options->TimeoutUnits) : -1);
    TriggerChangeRateClicked();
    TriggerTimeoutClicked();
    return 1;
}

int TRV_MonTriggerDlg::GetData(tagTRV_MON_TRIGGER_OPTIONS* options) const
{
    options->ActionChangeCount = static_cast<uint32_t>(m_CountBox->value());
    options->TriggerChangeRate = m_RateCheck->isChecked() ? 1 : 0;
    options->ChangeRateValue = static_cast<uint32_t>(m_RateBox->value());
    options->ChangeRateUnits = TRV_ComboPosition(m_RateUnitBox);
    options->TriggerTimeout = m_TimeoutCheck->isChecked() ? 1 : 0;
    options->TimeoutValue = static_cast<uint32_t>(m_TimeoutBox->value());
    options->TimeoutUnits = TRV_ComboPosition(m_TimeoutUnitBox);
    return 1;
}

void TRV_MonTriggerDlg::TriggerChangeRateClicked()
{
    bool on = m_RateCheck->isChecked();
    m_RateBox->setEnabled(on);
    m_RateUnitBox->setEnabled(on);
}

void TRV_MonTriggerDlg::TriggerTimeoutClicked()
{
    bool on = m_TimeoutCheck->isChecked();
    m_TimeoutBox->setEnabled(on);
    m_TimeoutUnitBox->setEnabled(on);
}
