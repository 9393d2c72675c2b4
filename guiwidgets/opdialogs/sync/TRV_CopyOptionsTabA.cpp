#include "opdialogs/sync/TRV_CopyOptionsTabA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "common/TRV_GuiPrompt.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

constexpr TRV_ComboItem kStopUnits[] = {{"Minutes", nullptr, 0}, {"Hours", nullptr, 1}};

QLineEdit* NewCommandEdit(QWidget* page)
{
    auto* edit = new QLineEdit(page);
    edit->setFixedHeight(24);
    edit->setMaxLength(130);
    return edit;
}

QCheckBox* NewRowBox(QWidget* page, const char* text)
{
    auto* box = new QCheckBox(text, page);
    box->setFixedHeight(24);
    return box;
}

int Clamp(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

TRV_CopyOptionsTabA::TRV_CopyOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_CopyOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    auto* countLabel = new QLabel("File Copy Retry Count:", this);
    countLabel->setFixedHeight(24);
    auto* delayLabel = new QLabel("File Copy Retry Delay:", this);
    delayLabel->setFixedHeight(24);
    m_RetryCountBox = TRV_NewSettingSpin<TRV_CopyOperation>(this, "RetryCount", 0);
    m_RetryDelayBox = TRV_NewSettingSpin<TRV_CopyOperation>(this, "RetryDelay", 0, nullptr, " ms.");
    m_PreBox = NewRowBox(this, "Execute Pre-Copy Command:");
    m_PreEdit = NewCommandEdit(this);
    m_PostBox = NewRowBox(this, "Execute Post-Copy Command:");
    m_PostEdit = NewCommandEdit(this);
    m_StopBox = NewRowBox(this, "Stop Copy Operation After:");
    m_StopValueBox = TRV_NewSettingSpin<TRV_CopyOperation>(this, "StopAfterTimeValue", 1);
    m_StopUnitsBox = new QComboBox(this);
    m_StopUnitsBox->setFixedHeight(24);
    TRV_FillCombo(m_StopUnitsBox, kStopUnits);
    m_Layout->addWidget(countLabel, 0, 0);
    m_Layout->addWidget(m_RetryCountBox, 0, 1, 1, 2);
    m_Layout->addWidget(delayLabel, 1, 0);
    m_Layout->addWidget(m_RetryDelayBox, 1, 1, 1, 2);
    m_Layout->addWidget(m_PreBox, 2, 0);
    m_Layout->addWidget(m_PreEdit, 2, 1, 1, 2);
    m_Layout->addWidget(m_PostBox, 3, 0);
    m_Layout->addWidget(m_PostEdit, 3, 1, 1, 2);
    m_Layout->addWidget(m_StopBox, 4, 0);
    m_Layout->addWidget(m_StopValueBox, 4, 1);
    m_Layout->addWidget(m_StopUnitsBox, 4, 2);
    m_Layout->setRowStretch(5, 1);
    m_Layout->setColumnStretch(1, 1);
    m_Layout->setColumnStretch(2, 1);
    connect(m_PreBox, &QCheckBox::clicked, this, &TRV_CopyOptionsTabA::PreCopyCommandClicked);
    connect(m_PostBox, &QCheckBox::clicked, this, &TRV_CopyOptionsTabA::PostCopyCommandClicked);
    connect(m_StopBox, &QCheckBox::clicked, this, &TRV_CopyOptionsTabA::MaxProcessTimeClicked);
}

void TRV_CopyOptionsTabA::PreCopyCommandClicked()
{
    m_PreEdit->setEnabled(m_PreBox->isChecked());
}

void TRV_CopyOptionsTabA::PostCopyCommandClicked()
{
    m_PostEdit->setEnabled(m_PostBox->isChecked());
}

void TRV_CopyOptionsTabA::MaxProcessTimeClicked()
{
    m_StopValueBox->setEnabled(m_StopBox->isChecked());
    m_StopUnitsBox->setEnabled(m_StopBox->isChecked());
}

int TRV_CopyOptionsTabA::FillTab(TRV_CopyOperation* operation)
{
    m_RetryCountBox->setValue(Clamp(operation->GetRetryCount()));
    m_RetryDelayBox->setValue(Clamp(operation->GetRetryDelay()));
    m_PreBox->setChecked(operation->GetExecutePreCopyCommand() != 0);
    m_PreEdit->setText(QString::fromUtf8(operation->GetPreCopyCommand()));
    m_PostBox->setChecked(operation->GetExecutePostCopyCommand() != 0);
    m_PostEdit->setText(QString::fromUtf8(operation->GetPostCopyCommand()));
    m_StopBox->setChecked(operation->GetStopAfter() != 0);
    m_StopValueBox->setValue(Clamp(operation->GetStopAfterTimeValue()));
    m_StopUnitsBox->setCurrentIndex(TRV_FindComboCode(m_StopUnitsBox, operation->GetStopAfterTimeUnits()));
    PreCopyCommandClicked();
    PostCopyCommandClicked();
    MaxProcessTimeClicked();
    return 1;
}

int TRV_CopyOptionsTabA::UpdateOperation(TRV_CopyOperation* operation)
{
    char text[TRV_MAX_PATH];
    operation->SetRetryCount(static_cast<uint32_t>(m_RetryCountBox->value()));
    operation->SetRetryDelay(static_cast<uint32_t>(m_RetryDelayBox->value()));
    operation->SetExecutePreCopyCommand(m_PreBox->isChecked() ? 1 : 0);
    TRV_CopyEditText(m_PreEdit, text, sizeof(text));
    operation->SetPreCopyCommand(text);
    operation->SetExecutePostCopyCommand(m_PostBox->isChecked() ? 1 : 0);
    TRV_CopyEditText(m_PostEdit, text, sizeof(text));
    operation->SetPostCopyCommand(text);
    operation->SetStopAfter(m_StopBox->isChecked() ? 1 : 0);
    operation->SetStopAfterTimeValue(static_cast<uint32_t>(m_StopValueBox->value()));
    operation->SetStopAfterTimeUnits(m_StopUnitsBox->currentIndex() < 0 ? 0
                                                                        : m_StopUnitsBox->currentData().toUInt());
    return 1;
}

int TRV_CopyOptionsTabA::Validate()
{
    const char* problem = nullptr;
    if (m_PreBox->isChecked() && m_PreEdit->text().isEmpty())
        problem = "Please enter a pre-copy command to execute.";
    else if (m_PostBox->isChecked() && m_PostEdit->text().isEmpty())
        problem = "Please enter a post-copy command to execute.";
    if (!problem)
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", problem);
    return 0;
}
