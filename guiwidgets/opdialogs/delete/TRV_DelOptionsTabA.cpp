/*
 * Edits the wipe, log and notification settings of a delete operation. FillTab loads the controls
 * and two mail option objects held by the page; the nested mail dialogs work on those objects, and
 * UpdateOperation writes everything back to the operation. The check box slots set which fields
 * are enabled, and the constructor and FillTab also call them directly. The log format gives one
 * field two meanings: a directory for file logs, a table name prefix for SQL logs. Validate has to
 * pass before UpdateOperation, which tests nothing itself.
 */
#include "opdialogs/delete/TRV_DelOptionsTabA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "logs/TRV_LogManager.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_EmailOptionsDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "opdialogs/TRV_SettingBinder.h"
#include "options/TRV_ProcessOptions.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

// The item data is the wipe mode the delete engine takes (8 sits before 6).
constexpr TRV_ComboItem kWipeModes[] = {
    {"Single Pass, Single Pattern", ":/images/data_wipe_l1_16px.png", 0},
    {"Two Passes, Dual Pattern", ":/images/data_wipe_l2_16px.png", 1},
    {"Three Passes, Dual Pattern + Random", ":/images/data_wipe_l2_16px.png", 2},
    {"Four Passes, Dual Pattern", ":/images/data_wipe_l3_16px.png", 3},
    {"Five Passes, Dual Pattern + Random", ":/images/data_wipe_l3_16px.png", 4},
    {"DOD 5220.22-M Algorithm (7 passes)", ":/images/data_wipe_l4_16px.png", 5},
    {"RCMP TSSIT OPS-II Algorithm (7 passes)", ":/images/data_wipe_l4_16px.png", 8},
    {"Bruce Schneier's Algorithm (7 passes)", ":/images/data_wipe_l4_16px.png", 6},
    {"Gutmann's Maximum Security (35 passes)", ":/images/data_wipe_l5_16px.png", 7},
};
// The format constant travels as item data, so the items can be reordered without changing what is
// stored.
constexpr TRV_ComboItem kLogFormats[] = {
    {"Plain Text Log Files", nullptr, static_cast<int>(TRV_LOG_FORMAT_TEXT)},
    {"Excel CSV Log Files", nullptr, static_cast<int>(TRV_LOG_FORMAT_CSV)},
    {"SQL Database Logs", nullptr, static_cast<int>(TRV_LOG_FORMAT_SQL)},
};
// These items carry no code: the position is the stored log mode, so the daily files are mode 2. A
// new mode belongs at the end, or stored values change their meaning.
constexpr const char* kLogModes[] = {"Individual Log File for Each Operation", "Consolidated Hourly Log Files",
                                     "Consolidated Daily Log Files", "Consolidated Monthly Log Files"};

constexpr const char* kMissingAddress = "Please enter a destination E-Mail address.";
constexpr const char* kBadTablePrefix =
    "The table name prefix may hold only letters, digits and '_' (at most 63), and must not begin with a digit.";

// A table prefix becomes part of an SQL name: an identifier only.
bool IsTablePrefix(const QString& text)
{
    // One first character and up to 62 more make the limit of 63. "del_2" passes; "2del",
    // "del-log" and an empty text do not. Being static, the pattern is built only once.
    static const QRegularExpression pattern("^[A-Za-z_][A-Za-z0-9_]{0,62}$");
    return pattern.match(text).hasMatch();
}

}  // namespace

// The widgets have the page as their Qt parent, which deletes them. The grid has three columns:
// caption, field and button; a field without a button spans the last two.
TRV_DelOptionsTabA::TRV_DelOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile)
    : TRV_DelOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile),
      m_ErrorMail(3, 3, 0), m_StatusMail(3, 3, 0)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Wipe = TRV_NewCheckRow(this, "Wipe Data From Disk:");
    m_Wipe->setMinimumWidth(146);
    m_WipeMode = TRV_NewComboRow(this);
    TRV_FillCombo(m_WipeMode, kWipeModes);
    m_Layout->addWidget(m_Wipe, 0, 0);
    m_Layout->addWidget(m_WipeMode, 0, 1, 1, 2);

    m_SaveLog = TRV_NewCheckRow(this, "Save Delete Log Files:");
    m_LogFormat = TRV_NewComboRow(this);
    TRV_FillCombo(m_LogFormat, kLogFormats);
    m_Layout->addWidget(m_SaveLog, 1, 0);
    m_Layout->addWidget(m_LogFormat, 1, 1, 1, 2);

    auto* modeLabel = new QLabel("Log Files Mode:", this);
    modeLabel->setFixedHeight(24);
    m_LogMode = TRV_NewComboRow(this);
    for (const char* mode : kLogModes)
        m_LogMode->addItem(mode);
    // Comes after the items are added, since binding fits the existing list to the setting's row.
    TRV_BindCombo<TRV_DelOperation>(m_LogMode, "LogMode");
    m_Layout->addWidget(modeLabel, 2, 0);
    m_Layout->addWidget(m_LogMode, 2, 1, 1, 2);

    auto* historyLabel = new QLabel("Log Files History:", this);
    historyLabel->setFixedHeight(24);
    m_LogHistory = TRV_NewSettingSpin<TRV_DelOperation>(this, "LogHistory", 10, "Keep Last ", " Log Files");
    m_Layout->addWidget(historyLabel, 3, 0);
    m_Layout->addWidget(m_LogHistory, 3, 1, 1, 2);

    // Kept as a member, unlike the other captions, because UpdateLogControls changes its text with
    // the log format.
    m_LogDirLabel = new QLabel("Log Files Directory:", this);
    m_LogDirLabel->setFixedHeight(24);
    m_LogDir = TRV_NewEditRow(this, 2048);
    m_Browse = TRV_NewBrowseButton(this, nullptr, !TRV_IsGuiThemed());
    m_Browse->setToolTip("Select Logs Directory");
    m_Layout->addWidget(m_LogDirLabel, 4, 0);
    m_Layout->addWidget(m_LogDir, 4, 1);
    m_Layout->addWidget(m_Browse, 4, 2);

    m_SendErrors = TRV_NewCheckRow(this, "Send Error Notifications To:");
    m_ErrorAddress = TRV_NewEditRow(this, 259);
    m_ErrorOptions = TRV_NewBrowseButton(this, ":/images/profile_16px.png", 1);
    m_ErrorOptions->setToolTip("Error Notifications Options");
    m_Layout->addWidget(m_SendErrors, 5, 0);
    m_Layout->addWidget(m_ErrorAddress, 5, 1);
    m_Layout->addWidget(m_ErrorOptions, 5, 2);

    m_SendStatus = TRV_NewCheckRow(this, "Send Status Notifications To:");
    m_StatusAddress = TRV_NewEditRow(this, 259);
    m_StatusOptions = TRV_NewBrowseButton(this, ":/images/profile_16px.png", 1);
    m_StatusOptions->setToolTip("Status Notifications Options");
    m_Layout->addWidget(m_SendStatus, 6, 0);
    m_Layout->addWidget(m_StatusAddress, 6, 1);
    m_Layout->addWidget(m_StatusOptions, 6, 2);
    m_Layout->setRowStretch(7, 1);
    m_Layout->setColumnStretch(1, 1);

    // Connected only now because UpdateLogControls uses the label, the edit and the browse button.
    // The first item added to an empty combo box changes its index, so an earlier connection could
    // have called the slot before those widgets existed.
    connect(m_Wipe, &QCheckBox::clicked, this, &TRV_DelOptionsTabA::WipeDataClicked);
    connect(m_SaveLog, &QCheckBox::clicked, this, &TRV_DelOptionsTabA::SaveLogClicked);
    connect(m_LogFormat, &QComboBox::currentIndexChanged, this, &TRV_DelOptionsTabA::LogTypeChanged);
    connect(m_Browse, &QToolButton::clicked, this, &TRV_DelOptionsTabA::BrowseLogDir);
    connect(m_SendErrors, &QCheckBox::clicked, this, &TRV_DelOptionsTabA::SendErrorNotificationsClicked);
    connect(m_ErrorOptions, &QToolButton::clicked, this, &TRV_DelOptionsTabA::ErrorNotificationsOptionsClicked);
    connect(m_SendStatus, &QCheckBox::clicked, this, &TRV_DelOptionsTabA::SendStatusNotificationsClicked);
    connect(m_StatusOptions, &QToolButton::clicked, this, &TRV_DelOptionsTabA::StatusNotificationsOptionsClicked);
    // No signal has reached the page yet, so the first enabled states are set by direct calls.
    WipeDataClicked();
    UpdateLogControls();
    SendErrorNotificationsClicked();
    SendStatusNotificationsClicked();
}

// The format is read from the item data. A box without a selection counts as plain text, so the
// log field is then treated as a directory.
uint32_t TRV_DelOptionsTabA::CurrentFormat() const
{
    return m_LogFormat->currentIndex() >= 0 ? m_LogFormat->currentData().toUInt() : TRV_LOG_FORMAT_TEXT;
}

// Returns 0 after the first failed test, with one message shown. Only settings that are switched
// on are tested, so a leftover address behind a cleared check box does not block the dialog.
int TRV_DelOptionsTabA::Validate()
{
    // Pairs each check box with its address, so both notifications go through the same tests.
    const struct {
        QCheckBox* Box;
        QLineEdit* Address;
    } rows[] = {{m_SendErrors, m_ErrorAddress}, {m_SendStatus, m_StatusAddress}};
    for (const auto& row : rows) {
        if (!row.Box->isChecked())
            continue;
        // UpdateOperation trims in the same way, so the address tested is the address stored.
        // Blanks alone count as missing.
        const QString address = row.Address->text().trimmed();
        if (address.isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kMissingAddress);
            return 0;
        }
        if (!TRV_IsMailAddress(address)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", TRV_BAD_MAIL_ADDRESS);
            return 0;
        }
    }
    // The field is tested only while it holds a table prefix; a log directory is not checked here.
    // The text is taken as typed, so a prefix with a leading blank is refused.
    if (m_SaveLog->isChecked() && CurrentFormat() == TRV_LOG_FORMAT_SQL && !IsTablePrefix(m_LogDir->text())) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kBadTablePrefix);
        return 0;
    }
    return 1;
}

int TRV_DelOptionsTabA::FillTab(TRV_DelOperation* operation)
{
    const TRV_ProcessOptions* options = operation->GetProcessOptions();
    // Found by code, not by position: wipe mode 8 is at position 6, and mode 6 is at position 7.
    m_WipeMode->setCurrentIndex(TRV_FindComboCode(m_WipeMode, options->GetWipeMode()));
    m_LogFormat->setCurrentIndex(TRV_FindComboCode(m_LogFormat, operation->GetLogFormat()));
    m_Wipe->setChecked(options->GetDoWipe() != 0);
    m_SaveLog->setChecked(operation->GetSaveLog() != 0);
    TRV_ShowComboIndex(m_LogMode, operation->GetLogMode());
    TRV_ShowSpinValue(m_LogHistory, operation->GetLogHistory());
    m_LogDir->setText(QString::fromUtf8(operation->GetLogDirectory()));
    m_SendErrors->setChecked(operation->GetSendErrorNotifications() != 0);
    m_ErrorAddress->setText(QString::fromUtf8(operation->GetErrorNotificationsAddress()));
    m_SendStatus->setChecked(operation->GetSendStatusNotifications() != 0);
    m_StatusAddress->setText(QString::fromUtf8(operation->GetStatusNotificationsAddress()));
    // From here on the mail dialogs change the page's own objects, so cancelling the options
    // leaves the operation's mail settings as they were.
    m_ErrorMail.SetContent(operation->GetErrorNotificationsOptions());
    m_StatusMail.SetContent(operation->GetStatusNotificationsOptions());
    // setChecked does not emit clicked, so without these calls the fields would keep the enabled
    // states they had before the operation was loaded.
    WipeDataClicked();
    // Selecting the format above may already have run this through LogTypeChanged, when m_SaveLog
    // did not yet have its new state. This call sets the final result.
    UpdateLogControls();
    SendErrorNotificationsClicked();
    SendStatusNotificationsClicked();
    return 1;
}

// Values behind a cleared check box are written as well, so an address or a log directory is still
// there when the setting is switched on again.
int TRV_DelOptionsTabA::UpdateOperation(TRV_DelOperation* operation)
{
    TRV_ProcessOptions* options = operation->GetProcessOptions();
    options->SetDoWipe(m_Wipe->isChecked() ? 1 : 0);
    // Without a selection the stored wipe mode stays as it is; the log format below is treated in
    // the same way.
    if (m_WipeMode->currentIndex() >= 0)
        options->SetWipeMode(m_WipeMode->currentData().toUInt());
    operation->SetSaveLog(m_SaveLog->isChecked() ? 1 : 0);
    if (m_LogFormat->currentIndex() >= 0)
        operation->SetLogFormat(CurrentFormat());
    operation->SetLogMode(TRV_ReadComboIndex(m_LogMode, operation->GetLogMode()));
    operation->SetLogHistory(static_cast<uint32_t>(m_LogHistory->value()));
    char text[TRV_MAX_PATH];
    TRV_CopyEditText(m_LogDir, text, sizeof(text));
    // One stored value serves both meanings: with SQL logs the table prefix goes in here as the
    // log directory.
    operation->SetLogDirectory(text);
    char address[TRV_MAX_NAME];
    operation->SetSendErrorNotifications(m_SendErrors->isChecked() ? 1 : 0);
    // The buffer is used again for the status address, so the error address has to be handed over
    // before the second copy.
    TRV_GuiCopyUtf8(m_ErrorAddress->text().trimmed(), address, sizeof(address));
    operation->SetErrorNotificationsAddress(address);
    operation->SetSendStatusNotifications(m_SendStatus->isChecked() ? 1 : 0);
    TRV_GuiCopyUtf8(m_StatusAddress->text().trimmed(), address, sizeof(address));
    operation->SetStatusNotificationsAddress(address);
    // The reverse of FillTab: the operation's object is now the target and the page's object the
    // source.
    operation->GetErrorNotificationsOptions()->SetContent(&m_ErrorMail);
    operation->GetStatusNotificationsOptions()->SetContent(&m_StatusMail);
    return 1;
}

// Depends on two inputs, the save box and the format, so the slots of both end here. The caption
// follows the format even while logging is off.
int TRV_DelOptionsTabA::UpdateLogControls()
{
    const bool on = m_SaveLog->isChecked();
    const bool sql = CurrentFormat() == TRV_LOG_FORMAT_SQL;
    m_LogDirLabel->setText(sql ? "Table Name Prefix:" : "Log Files Directory:");
    m_LogFormat->setEnabled(on);
    m_LogDir->setEnabled(on);
    m_LogMode->setEnabled(on);
    m_LogHistory->setEnabled(on);
    // A table prefix is not a directory, so with SQL logs there is nothing to browse for.
    m_Browse->setEnabled(on && !sql);
    return 1;
}

// Disabling the list does not change its selection, so switching the wipe off and on again brings
// back the same mode.
void TRV_DelOptionsTabA::WipeDataClicked()
{
    m_WipeMode->setEnabled(m_Wipe->isChecked());
}

void TRV_DelOptionsTabA::SaveLogClicked()
{
    UpdateLogControls();
}

// The index argument is ignored because CurrentFormat reads the format from the item's data.
void TRV_DelOptionsTabA::LogTypeChanged(int)
{
    UpdateLogControls();
}

// The button is enabled only while file logs are saved, so a chosen directory does not land in a
// table prefix.
void TRV_DelOptionsTabA::BrowseLogDir()
{
    TRV_BrowseDirectoryInto(this, "Select Logs Directory", m_LogDir);
}

// The address and the mail options button are switched together. The text stays in the disabled
// field, and Validate skips it.
void TRV_DelOptionsTabA::SendErrorNotificationsClicked()
{
    m_ErrorAddress->setEnabled(m_SendErrors->isChecked());
    m_ErrorOptions->setEnabled(m_SendErrors->isChecked());
}

void TRV_DelOptionsTabA::SendStatusNotificationsClicked()
{
    m_StatusAddress->setEnabled(m_SendStatus->isChecked());
    m_StatusOptions->setEnabled(m_SendStatus->isChecked());
}

// Fills the dialog from m_ErrorMail before it is shown, and calls GetOptions only when it was
// accepted. The operation sees the result later, through UpdateOperation.
void TRV_DelOptionsTabA::ErrorNotificationsOptionsClicked()
{
    TRV_EmailOptionsDlg dialog(this, "Error Notifications Options", &m_ErrorMail);
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted)
        dialog.GetOptions();
}

// The same steps on m_StatusMail, so the error and status notifications keep separate mail
// options.
void TRV_DelOptionsTabA::StatusNotificationsOptionsClicked()
{
    TRV_EmailOptionsDlg dialog(this, "Status Notifications Options", &m_StatusMail);
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted)
        dialog.GetOptions();
}
