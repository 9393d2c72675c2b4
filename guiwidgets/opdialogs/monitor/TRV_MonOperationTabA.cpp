#include "opdialogs/monitor/TRV_MonOperationTabA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/monitor/TRV_MonEmailDlg.h"
#include "opdialogs/monitor/TRV_MonTriggerDlg.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "scheduling/TRV_CommandSelectDlg.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kDatabaseReport = 4;
constexpr uint32_t kDatabaseTable = 9;

// The list order is not the code order; the code is stored.
constexpr TRV_ComboItem kMonReportTypes[] = {
    {"Save HTML Report", ":/images/file_html_16px.png", 0},
    {"Save Excel Report", ":/images/file_excel_16px.png", 16},
    {"Save Text Report", ":/images/file_text_16px.png", 1},
    {"Save CSV Report", ":/images/file_csv_16px.png", 2},
    {"Save XML Report", ":/images/file_xml_16px.png", 5},
    {"Save PDF Report", ":/images/file_pdf_16px.png", 6},
    {"Save Harbrook Report", ":/images/harbrook_16px.png", 3},
    {"Save Database Report", ":/images/database_16px.png", kDatabaseReport},
    {"Save To Database Table", ":/images/database_16px.png", kDatabaseTable},
};

QCheckBox* NewCheck(QWidget* parent, const char* text, int width)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    if (width > 0)
        box->setFixedSize(std::max(width, box->sizeHint().width()), 24);
    else
        box->setFixedHeight(24);
    return box;
}

QLineEdit* NewEdit(QWidget* parent, int readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(130);
    edit->setReadOnly(readOnly != 0);
    return edit;
}

TRV_ToolButton* NewToolButton(QWidget* parent, const char* icon, const char* tip)
{
    TRV_ToolButton* button = TRV_NewBrowseButton(parent, icon, 1);
    if (tip)
        button->setToolTip(tip);
    return button;
}

QString ChooserStart()
{
    char start[TRV_MAX_PATH];
    if (!TRV_GetUserDir(start, sizeof(start)))
        TRV_GetSystemDisk(start, sizeof(start));
    return QString::fromUtf8(start);
}

// Report store tables ("reports", "rp_...") are the database's own.
bool IsUserTableName(const QString& text)
{
    const QByteArray name = text.toUtf8();
    if (name.isEmpty() || (name[0] >= '0' && name[0] <= '9') || !TRV_SqlIsIdentifier(name.constData()))
        return false;
    const QString lower = text.toLower();
    return lower != "reports" && !lower.startsWith("rp_");
}

}  // namespace

TRV_MonOperationTabA::TRV_MonOperationTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile)
    : TRV_MonOperationTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_ActionsCheck = NewCheck(this, "Execute Actions Every:", 180);
    m_CountBox = TRV_NewSettingSpin<TRV_MonOperation>(this, "ActionChangeCount", 1000, nullptr, " Changes");
    m_CountBox->setSingleStep(100);
    m_TriggerButton = NewToolButton(this, ":/images/profile_16px.png", "Actions Trigger Options");
    m_EmailCheck = NewCheck(this, "Send E-Mail Notification To:", 0);
    m_EmailEdit = NewEdit(this, 0);
    m_EmailButton = NewToolButton(this, ":/images/profile_16px.png", "Notification E-Mail Options");
    m_UserCommandCheck = NewCheck(this, "Execute Harbrook Command:", 0);
    m_UserCommandEdit = NewEdit(this, 1);
    m_UserCommandButton = NewToolButton(this, ":/images/profile_16px.png", "Browse Harbrook Commands");
    m_CustomCommandCheck = NewCheck(this, "Execute Custom Command:", 0);
    m_CustomCommandEdit = NewEdit(this, 0);
    m_CustomCommandButton = NewToolButton(this, nullptr, nullptr);
    m_ReportCheck = new QCheckBox(this);
    m_ReportCheck->setFixedSize(18, 24);
    m_ReportTypeBox = new QComboBox(this);
    m_ReportTypeBox->setFixedHeight(24);
    TRV_FillCombo(m_ReportTypeBox, kMonReportTypes);
    m_ReportEdit = NewEdit(this, 0);
    m_ReportButton = NewToolButton(this, nullptr, nullptr);
    struct Row {
        QCheckBox* Check;
        QWidget* Input;
        TRV_ToolButton* Button;
    };
    const Row rows[] = {
        {m_ActionsCheck, m_CountBox, m_TriggerButton},
        {m_EmailCheck, m_EmailEdit, m_EmailButton},
        {m_UserCommandCheck, m_UserCommandEdit, m_UserCommandButton},
        {m_CustomCommandCheck, m_CustomCommandEdit, m_CustomCommandButton},
    };
    int line = 0;
    for (const Row& row : rows) {
        m_Layout->addWidget(row.Check, line, 0, 1, 2);
        m_Layout->addWidget(row.Input, line, 2, 1, 3);
        m_Layout->addWidget(row.Button, line, 5);
        connect(row.Check, &QCheckBox::clicked, this, &TRV_MonOperationTabA::CheckBoxClicked);
        ++line;
    }
    m_Layout->addWidget(m_ReportCheck, line, 0);
    m_Layout->addWidget(m_ReportTypeBox, line, 1);
    m_Layout->addWidget(m_ReportEdit, line, 2, 1, 3);
    m_Layout->addWidget(m_ReportButton, line, 5);
    m_Layout->setRowStretch(line + 1, 1);
    m_Layout->setColumnStretch(2, 1);
    connect(m_ReportCheck, &QCheckBox::clicked, this, &TRV_MonOperationTabA::CheckBoxClicked);
    connect(m_ReportTypeBox, &QComboBox::currentIndexChanged, this, &TRV_MonOperationTabA::ReportTypeChanged);
    connect(m_TriggerButton, &QToolButton::clicked, this, &TRV_MonOperationTabA::TriggerOptionsClicked);
    connect(m_EmailButton, &QToolButton::clicked, this, &TRV_MonOperationTabA::EmailOptionsClicked);
    connect(m_UserCommandButton, &QToolButton::clicked, this, &TRV_MonOperationTabA::BrowseUserCommandClicked);
    connect(m_CustomCommandButton, &QToolButton::clicked, this, &TRV_MonOperationTabA::BrowseCustomCommandClicked);
    connect(m_ReportButton, &QToolButton::clicked, this, &TRV_MonOperationTabA::BrowseReportClicked);
}

int TRV_MonOperationTabA::FillTab(TRV_MonOperation* operation)
{
    const int type = TRV_FindComboCode(m_ReportTypeBox, operation->GetReportType());
    m_Triggers = *operation->GetTriggerOptions();
    TRV_StrnCpy(m_Subject, operation->GetEmailSubject(), sizeof(m_Subject));
    m_Format = operation->GetEmailFormat();
    m_ActionsCheck->setChecked(operation->GetEnableActions() != 0);
    TRV_ShowSpinValue(m_CountBox, operation->GetTriggerChanges());
    m_ReportCheck->setChecked(operation->GetSaveReport() != 0);
    m_ReportTypeBox->setCurrentIndex(type);
    m_ReportEdit->setText(QString::fromUtf8(operation->GetReportFile()));
    m_UserCommandCheck->setChecked(operation->GetExecuteUserCommand() != 0);
    m_UserCommandEdit->setText(QString::fromUtf8(operation->GetUserCommandName()));
    m_CustomCommandCheck->setChecked(operation->GetExecuteCustomCommand() != 0);
    m_CustomCommandEdit->setText(QString::fromUtf8(operation->GetCustomCommandName()));
    m_EmailCheck->setChecked(operation->GetSendNotification() != 0);
    m_EmailEdit->setText(QString::fromUtf8(operation->GetEmailAddress()));
    CheckBoxClicked();
    return 1;
}

int TRV_MonOperationTabA::UpdateOperation(TRV_MonOperation* operation)
{
    const uint32_t type = TRV_ComboCode(m_ReportTypeBox);
    *operation->GetTriggerOptions() = m_Triggers;
    operation->SetTriggerChanges(static_cast<uint32_t>(m_CountBox->value()));
    operation->SetEmailSubject(m_Subject);
    operation->SetEmailFormat(m_Format);
    operation->SetEnableActions(m_ActionsCheck->isChecked() ? 1 : 0);
    char text[TRV_MAX_PATH];
    operation->SetSaveReport(m_ReportCheck->isChecked() ? 1 : 0);
    operation->SetReportType(type);
    TRV_CopyEditText(m_ReportEdit, text, sizeof(text));
    operation->SetReportFile(text);
    // The names go into 260-byte fields, cut at a character boundary.
    operation->SetExecuteUserCommand(m_UserCommandCheck->isChecked() ? 1 : 0);
    TRV_CopyEditText(m_UserCommandEdit, text, TRV_MAX_NAME);
    operation->SetUserCommandName(text);
    operation->SetExecuteCustomCommand(m_CustomCommandCheck->isChecked() ? 1 : 0);
    TRV_CopyEditText(m_CustomCommandEdit, text, TRV_MAX_NAME);
    operation->SetCustomCommandName(text);
    operation->SetSendNotification(m_EmailCheck->isChecked() ? 1 : 0);
    TRV_CopyEditText(m_EmailEdit, text, TRV_MAX_NAME);
    operation->SetEmailAddress(text);
    return 1;
}

int TRV_MonOperationTabA::Validate()
{
    const bool actions = m_ActionsCheck->isChecked();
    const char* problem = nullptr;
    if (m_CustomCommandCheck->isChecked() && m_CustomCommandEdit->text().isEmpty())
        problem = kNoCustomCommand;
    else if (m_UserCommandCheck->isChecked() && m_UserCommandEdit->text().isEmpty())
        problem = kNoUserCommand;
    else if (m_EmailCheck->isChecked() && m_EmailEdit->text().isEmpty())
        problem = kNoAddress;
    // The address goes into a mail header: one address, no line breaks.
    else if (m_EmailCheck->isChecked() && !TRV_IsMailAddress(m_EmailEdit->text()))
        problem = TRV_BAD_MAIL_ADDRESS;
    else if (actions && !m_EmailCheck->isChecked() && !m_UserCommandCheck->isChecked() &&
             !m_CustomCommandCheck->isChecked() && !m_ReportCheck->isChecked())
        problem = kNoAction;
    else if (actions && m_ReportCheck->isChecked() && TRV_ComboCode(m_ReportTypeBox) == kDatabaseTable) {
        if (m_ReportEdit->text().isEmpty())
            problem = kNoTable;
        else if (!IsUserTableName(m_ReportEdit->text()))
            problem = kBadTable;
    }
    if (!problem)
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", problem);
    return 0;
}

void TRV_MonOperationTabA::CheckBoxClicked()
{
    const bool actions = m_ActionsCheck->isChecked();
    m_CountBox->setEnabled(actions);
    m_TriggerButton->setEnabled(actions);
    m_EmailCheck->setEnabled(actions);
    m_UserCommandCheck->setEnabled(actions);
    m_CustomCommandCheck->setEnabled(actions);
    m_ReportCheck->setEnabled(actions);
    m_EmailEdit->setEnabled(actions && m_EmailCheck->isChecked());
    m_EmailButton->setEnabled(actions && m_EmailCheck->isChecked());
    m_UserCommandEdit->setEnabled(actions && m_UserCommandCheck->isChecked());
    m_UserCommandButton->setEnabled(actions && m_UserCommandCheck->isChecked());
    m_CustomCommandEdit->setEnabled(actions && m_CustomCommandCheck->isChecked());
    m_CustomCommandButton->setEnabled(actions && m_CustomCommandCheck->isChecked());
    m_ReportTypeBox->setEnabled(actions && m_ReportCheck->isChecked());
    UpdateReportControls();
}

void TRV_MonOperationTabA::UpdateReportControls()
{
    const bool report = m_ActionsCheck->isChecked() && m_ReportCheck->isChecked();
    const uint32_t type = TRV_ComboCode(m_ReportTypeBox);
    m_ReportEdit->setEnabled(report && type != kDatabaseReport);
    m_ReportButton->setEnabled(report && type != kDatabaseReport && type != kDatabaseTable);
}

void TRV_MonOperationTabA::ReportTypeChanged(int)
{
    UpdateReportControls();
}

void TRV_MonOperationTabA::TriggerOptionsClicked()
{
    TRV_MonTriggerDlg dialog(this, "Monitor Actions Trigger Options");
    m_Triggers.ActionChangeCount = static_cast<uint32_t>(m_CountBox->value());
    dialog.FillDialog(&m_Triggers);
    if (dialog.exec() != QDialog::Accepted)
        return;
    tagTRV_MON_TRIGGER_OPTIONS edited = m_Triggers;
    dialog.GetData(&edited);
    // A unit box left without a choice keeps the stored unit.
    if (edited.ChangeRateUnits == UINT32_MAX)
        edited.ChangeRateUnits = m_Triggers.ChangeRateUnits;
    if (edited.TimeoutUnits == UINT32_MAX)
        edited.TimeoutUnits = m_Triggers.TimeoutUnits;
    m_Triggers = edited;
    TRV_ShowSpinValue(m_CountBox, m_Triggers.ActionChangeCount);
}

void TRV_MonOperationTabA::EmailOptionsClicked()
{
    TRV_MonEmailDlg dialog(this, "E-Mail Notification Options");
    dialog.FillDialog(m_Format, m_Subject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    unsigned long format = m_Format;
    dialog.GetData(&format, m_Subject, sizeof(m_Subject));
    m_Format = static_cast<uint32_t>(format);
}

void TRV_MonOperationTabA::BrowseUserCommandClicked()
{
    TRV_CommandSelectDlg dialog(this, m_UserConfig);
    dialog.FillDialog();
    if (dialog.exec() != QDialog::Accepted)
        return;
    uint32_t type = 0;
    char name[TRV_MAX_NAME] = "";
    if (dialog.GetSelectedCommand(&type, name, sizeof(name)))
        m_UserCommandEdit->setText(QString::fromUtf8(name));
}

void TRV_MonOperationTabA::BrowseCustomCommandClicked()
{
    // The server runs the program itself, without a shell: any file.
    const QString chosen =
        TRV_GuiPrompt::Current()->GetOpenFileName(this, "Select Command To Execute", ChooserStart(), "All Files (*)");
    if (chosen.isEmpty())
        return;
    char normalised[TRV_MAX_PATH];
    m_CustomCommandEdit->setText(TRV_NormalizePath(chosen.toUtf8().constData(), normalised, sizeof(normalised), 0)
                                     ? QString::fromUtf8(normalised)
                                     : chosen);
}

void TRV_MonOperationTabA::BrowseReportClicked()
{
    TRV_BrowseDirectoryInto(this, "Select Destination Directory", m_ReportEdit);
}
