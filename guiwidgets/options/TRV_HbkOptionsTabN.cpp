/*
 * Edits the mail account settings and can try them out against the server before they are saved.
 * FillTab loads the controls from the user configuration, the click handlers keep dependent fields
 * enabled or disabled, and UpdateConfig stores the controls again. Validate guards both saving and
 * CheckAccount, which connects with what is typed in the controls, not with what is stored. The
 * check boxes form two levels: m_Enable rules the whole page, and four further boxes rule their
 * own fields beneath it. m_Filled tells a mode change made by the user from the one caused by the
 * first load.
 */
#include "options/TRV_HbkOptionsTabN.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_WaitDlg.h"
#include "net/TRV_SmtpClient.h"

namespace {

// A maxLength of 0 keeps the default limit of QLineEdit; the two notification address fields are
// created that way.
QLineEdit* NewMailEdit(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    if (maxLength)
        edit->setMaxLength(maxLength);
    edit->setFixedHeight(24);
    return edit;
}

QLabel* NewMailLabel(QWidget* parent, const char* text)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(24);
    return label;
}

}  // namespace

TRV_HbkOptionsTabN::TRV_HbkOptionsTabN(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* params)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Params(params)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_Enable = new QCheckBox("Enable E-Mail Notifications", this);
    m_Enable->setFixedHeight(24);
    m_Verify = new TRV_ToolButton(this, "Verify E-Mail Account ...", 148);
    m_Verify->SetSmallIcon(":/images/ok_16px.png");
    top->addWidget(m_Enable);
    top->addStretch(1);
    top->addWidget(m_Verify);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(this, 6));
    auto* grid = new QGridLayout;
    m_Address = NewMailEdit(this, 260);
    m_Server = NewMailEdit(this, 260);
    m_Port = NewMailEdit(this, 260);
    m_Login = new QCheckBox("SMTP User Name:", this);
    m_Account = NewMailEdit(this, 260);
    m_Password = NewMailEdit(this, 260);
    m_Password->setEchoMode(QLineEdit::Password);
    m_Secure = new QCheckBox("Use Secure Connection:", this);
    m_Mode = new QComboBox(this);
    // The item position is stored as the connection mode, and ConnectModeChanged tests for
    // position 2, so reordering these entries would change the meaning of saved settings.
    m_Mode->addItems({"TLS, if available", "TLS", "SSL"});
    m_Mode->setFixedHeight(24);
    m_SendErrors = new QCheckBox("Send Error Notifications To:", this);
    m_ErrorAddress = NewMailEdit(this, 0);
    m_SendStatus = new QCheckBox("Send Status Notifications To:", this);
    m_StatusAddress = NewMailEdit(this, 0);
    auto* addressLabel = new QLabel("Source E-Mail Address:", this);
    auto* serverLabel = new QLabel("SMTP Server Name:", this);
    // The casts give the braced list one element type, which the loop needs in order to deduce it
    // from different widget classes.
    for (QWidget* head : {static_cast<QWidget*>(addressLabel), static_cast<QWidget*>(serverLabel),
                          static_cast<QWidget*>(m_Login), static_cast<QWidget*>(m_Secure),
                          static_cast<QWidget*>(m_SendErrors), static_cast<QWidget*>(m_SendStatus)})
        head->setFixedHeight(24);
    grid->addWidget(addressLabel, 0, 0);
    // Long editors span columns 1 to 4. The server and account rows split the same width: the main
    // editor in column 1, a right-aligned label in 3 and a narrow editor in 4, with column 1
    // taking the spare width.
    grid->addWidget(m_Address, 0, 1, 1, 4);
    grid->addWidget(serverLabel, 1, 0);
    grid->addWidget(m_Server, 1, 1);
    grid->addWidget(NewMailLabel(this, "Port:"), 1, 3);
    grid->addWidget(m_Port, 1, 4);
    grid->addWidget(m_Login, 2, 0);
    grid->addWidget(m_Account, 2, 1);
    grid->addWidget(NewMailLabel(this, "Password:"), 2, 3);
    grid->addWidget(m_Password, 2, 4);
    grid->addWidget(m_Secure, 3, 0);
    grid->addWidget(m_Mode, 3, 1, 1, 4);
    grid->addWidget(m_SendErrors, 4, 0);
    grid->addWidget(m_ErrorAddress, 4, 1, 1, 4);
    grid->addWidget(m_SendStatus, 5, 0);
    grid->addWidget(m_StatusAddress, 5, 1, 1, 4);
    m_Port->setFixedWidth(60);
    m_Password->setFixedWidth(90);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    connect(m_Enable, &QCheckBox::clicked, this, &TRV_HbkOptionsTabN::EnableClicked);
    connect(m_Login, &QCheckBox::clicked, this, &TRV_HbkOptionsTabN::LoginAsClicked);
    connect(m_Secure, &QCheckBox::clicked, this, &TRV_HbkOptionsTabN::SecureConnectClicked);
    connect(m_SendErrors, &QCheckBox::clicked, this, &TRV_HbkOptionsTabN::SendErrorNotificationsClicked);
    connect(m_SendStatus, &QCheckBox::clicked, this, &TRV_HbkOptionsTabN::SendStatusNotificationsClicked);
    connect(m_Verify, &QToolButton::clicked, this, &TRV_HbkOptionsTabN::CheckAccount);
    // Unlike clicked, this signal also fires for changes made by code. It is connected after
    // addItems, which has already moved the index from -1 to 0, and the slot itself ignores
    // changes until the first FillTab is done.
    connect(m_Mode, &QComboBox::currentIndexChanged, this, &TRV_HbkOptionsTabN::ConnectModeChanged);
}

// Applies the master switch. m_Enable is not in the list, because it must stay clickable to turn
// the page on again.
void TRV_HbkOptionsTabN::EnableClicked()
{
    const bool on = m_Enable->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(m_Server), static_cast<QWidget*>(m_Port),
                            static_cast<QWidget*>(m_Address), static_cast<QWidget*>(m_Login),
                            static_cast<QWidget*>(m_Secure), static_cast<QWidget*>(m_Verify),
                            static_cast<QWidget*>(m_SendErrors), static_cast<QWidget*>(m_SendStatus)})
        widget->setEnabled(on);
    // The dependent fields need two conditions, so their own handlers decide. With m_Enable on and
    // m_Login off, the account and password fields stay disabled while the m_Login box itself can
    // be clicked.
    LoginAsClicked();
    SecureConnectClicked();
    SendErrorNotificationsClicked();
    SendStatusNotificationsClicked();
}

// Tests m_Enable as well as m_Login because EnableClicked calls this too, at times when the login
// box is still checked but the page is off.
void TRV_HbkOptionsTabN::LoginAsClicked()
{
    const bool on = m_Enable->isChecked() && m_Login->isChecked();
    m_Account->setEnabled(on);
    m_Password->setEnabled(on);
}

void TRV_HbkOptionsTabN::SecureConnectClicked()
{
    m_Mode->setEnabled(m_Enable->isChecked() && m_Secure->isChecked());
}

void TRV_HbkOptionsTabN::SendErrorNotificationsClicked()
{
    m_ErrorAddress->setEnabled(m_Enable->isChecked() && m_SendErrors->isChecked());
}

void TRV_HbkOptionsTabN::SendStatusNotificationsClicked()
{
    m_StatusAddress->setEnabled(m_Enable->isChecked() && m_SendStatus->isChecked());
}

// Puts the usual port of the chosen mode in the port field, replacing what was typed there:
// position 2 (SSL) gives 465, the other two give 25.
void TRV_HbkOptionsTabN::ConnectModeChanged(int index)
{
    // Before the first FillTab has finished, the index change comes from loading the stored mode.
    // Reacting to it would replace a stored port such as 587 with 25 or 465.
    if (!m_Filled)
        return;
    m_Port->setText(index == 2 ? "465" : "25");
}

int TRV_HbkOptionsTabN::FillTab()
{
    TRV_HbkConfigUser* u = m_UserConfig;
    m_Enable->setChecked(u->GetEnableEmail() != 0);
    m_Server->setText(QString::fromUtf8(u->GetEmailServer()));
    m_Port->setText(QString::number(u->GetEmailServerPort()));
    m_Account->setText(QString::fromUtf8(u->GetEmailAccount()));
    m_Password->setText(QString::fromUtf8(u->GetEmailPassword()));
    m_Address->setText(QString::fromUtf8(u->GetEmailAddress()));
    m_Login->setChecked(u->GetEmailLogin() != 0);
    m_Secure->setChecked(u->GetEmailSecureConnect() != 0);
    m_Mode->setCurrentIndex(static_cast<int>(u->GetEmailConnectMode()));
    m_SendErrors->setChecked(u->GetSendErrorNotifications() != 0);
    m_ErrorAddress->setText(QString::fromUtf8(u->GetErrorNotificationsAddress()));
    m_SendStatus->setChecked(u->GetSendStatusNotifications() != 0);
    m_StatusAddress->setText(QString::fromUtf8(u->GetStatusNotificationsAddress()));
    // setChecked does not emit clicked, so none of the handlers has run yet. This one call
    // refreshes the dependent fields too, and it has to come after all the boxes are set.
    EnableClicked();
    // Set last, so that setCurrentIndex above does not touch the port during the first load.
    m_Filled = 1;
    return 1;
}

// Returns 1 if the page can be accepted. With notifications switched off nothing is required, so a
// half-filled page can still be saved. Otherwise the first empty field that applies is reported
// and 0 is returned.
int TRV_HbkOptionsTabN::Validate()
{
    if (!m_Enable->isChecked())
        return 1;
    // Built anew on each call, so Applies reflects the check boxes as they are now. The rows
    // follow the page from top to bottom, which makes the message name the topmost empty field. A
    // field whose check box is off may be empty.
    const struct {
        bool Applies;
        QLineEdit* Edit;
        const char* Text;
    } checks[] = {
        {true, m_Address, "Source E-Mail address is empty."},
        {true, m_Server, "E-Mail server name is empty."},
        {true, m_Port, "E-Mail server port is empty."},
        {m_Login->isChecked(), m_Account, "E-Mail account name is empty."},
        {m_Login->isChecked(), m_Password, "E-Mail account password is empty."},
        {m_SendErrors->isChecked(), m_ErrorAddress, "Error notifications E-Mail address is empty."},
        {m_SendStatus->isChecked(), m_StatusAddress, "Status notifications E-Mail address is empty."},
    };
    for (const auto& check : checks) {
        if (check.Applies && check.Edit->text().isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", check.Text);
            return 0;
        }
    }
    return 1;
}

// Stores all the fields, including disabled ones, so switching notifications or the login off
// keeps the address, account and password for later.
int TRV_HbkOptionsTabN::UpdateConfig()
{
    TRV_HbkConfigUser* u = m_UserConfig;
    u->SetEnableEmail(m_Enable->isChecked() ? 1 : 0);
    u->SetEmailServer(FieldText(m_Server->text(), 260).c_str());
    u->SetEmailServerPort(static_cast<uint16_t>(m_Port->text().toULong()));
    u->SetEmailAccount(FieldText(m_Account->text(), 260).c_str());
    u->SetEmailPassword(FieldText(m_Password->text(), 260).c_str());
    u->SetEmailAddress(FieldText(m_Address->text(), 260).c_str());
    u->SetEmailLogin(m_Login->isChecked() ? 1 : 0);
    u->SetEmailSecureConnect(m_Secure->isChecked() ? 1 : 0);
    // A box without a selection reports -1, which is stored as mode 0 instead of wrapping to a
    // huge unsigned number.
    u->SetEmailConnectMode(m_Mode->currentIndex() < 0 ? 0 : static_cast<uint32_t>(m_Mode->currentIndex()));
    u->SetSendErrorNotifications(m_SendErrors->isChecked() ? 1 : 0);
    u->SetErrorNotificationsAddress(FieldText(m_ErrorAddress->text(), 260).c_str());
    u->SetSendStatusNotifications(m_SendStatus->isChecked() ? 1 : 0);
    u->SetStatusNotificationsAddress(FieldText(m_StatusAddress->text(), 260).c_str());
    return 1;
}

// Tries the typed account at once and stores nothing. Connect runs on this thread, so the window
// does not respond until it returns.
void TRV_HbkOptionsTabN::CheckAccount()
{
    if (!Validate())
        return;
    const uint16_t port = static_cast<uint16_t>(m_Port->text().toULong());
    auto* wait = new TRV_WaitDlg(this, "Please Wait ...", 13, 0, nullptr);
    wait->SetStatusString(4, "Verifying E-Mail Account ...");
    wait->show();
    // Lets the notice paint itself now; the event loop gets no other turn before Connect blocks
    // the thread.
    QApplication::processEvents();
    TRV_SmtpClient client;
    uint32_t error = 0;
    const int ok = client.Connect(FieldText(m_Server->text(), 260).c_str(), port,
                                  FieldText(m_Account->text(), 260).c_str(),
                                  FieldText(m_Password->text(), 260).c_str(), m_Login->isChecked() ? 1 : 0,
                                  m_Secure->isChecked() ? 1 : 0,
                                  m_Mode->currentIndex() < 0 ? 0 : static_cast<uint32_t>(m_Mode->currentIndex()),
                                  &error);
    // The notice goes away before either result message opens, so the two are not on screen
    // together.
    wait->close();
    delete wait;
    if (ok) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "E-Mail Account Successfully Verified");
        return;
    }
    // The code that Connect left in error is put into the text in place of %1.
    TRV_GuiPrompt::Message(
        this, QMessageBox::Warning, "Message",
        QString("Error Verifying E-Mail Account (ERR:%1)\nCheck the specified account name and password.").arg(error));
}
