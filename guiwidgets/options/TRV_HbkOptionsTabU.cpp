/*
 * Builds the page from a seven-row grid and moves its values between the widgets and the user
 * configuration. FillTab loads the stored values and UpdateConfig writes them back; nothing in
 * between changes the configuration. Validate only looks at the widgets, and UpdateConfig makes no
 * checks of its own, so Validate has to run first. Three check boxes each switch one editor on or
 * off through a slot, which runs on a user click and once more from FillTab.
 */
#include "options/TRV_HbkOptionsTabU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

// Makes a spin box bound to the TRV_HbkConfigUser setting that the key names. The suffix is
// display text only: value() still returns the plain number that UpdateConfig stores.
QSpinBox* NewServerSpin(QWidget* parent, const char* key, const char* suffix)
{
    auto* box = new QSpinBox(parent);
    TRV_BindSpin<TRV_HbkConfigUser>(box, key);
    box->setSuffix(suffix);
    box->setFixedHeight(24);
    return box;
}

QLineEdit* NewServerEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // QLineEdit applies this limit to setText as well as to typing, so a text loaded by FillTab
    // has to fit in 64 characters to come back whole from UpdateConfig.
    edit->setMaxLength(64);
    edit->setFixedHeight(24);
    return edit;
}

}  // namespace

TRV_HbkOptionsTabU::TRV_HbkOptionsTabU(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig), m_Config(config), m_Layout(new QGridLayout(this))
{
    m_Layout->setContentsMargins(4, 0, 0, 0);
    m_UserName = NewServerEdit(this);
    m_Password = NewServerEdit(this);
    m_Password->setEchoMode(QLineEdit::Password);
    m_ControlPort = NewServerSpin(this, "ControlPort", "");
    m_ActiveTasks = NewServerSpin(this, "MaxActiveTasks", " Analysis Tasks");
    m_BatchTasks = NewServerSpin(this, "MaxBatchTasks", " Batch Commands");
    m_WebServer = new QCheckBox("Enable Web Server On Port:", this);
    m_WebPort = NewServerSpin(this, "WebServerPort", "");
    m_OsLogon = new QCheckBox("Enable OS Authentication:", this);
    m_LogonMode = new QComboBox(this);
    // The order of the entries is the stored format: the row index is saved as the logon mode, 0
    // for client-side and 1 for server-side. Reordering them would change the meaning of saved
    // configurations.
    m_LogonMode->addItems({"Client-Side User Authentication", "Server-Side User Authentication"});
    m_LogonMode->setFixedHeight(24);
    m_SendReports = new QCheckBox("Send All Reports To Server:", this);
    m_ReportServer = NewServerEdit(this);

    auto* first = new QLabel("Server User Name:", this);
    first->setMinimumWidth(168);
    // heads and editors are parallel arrays, one entry per grid row, and the loop's 7 has to match
    // both. Three of the heads are the check boxes themselves, so they stand in the label column
    // beside the editor they control.
    QWidget* heads[] = {first,
                        new QLabel("Server Password:", this),
                        new QLabel("Server Control Port:", this),
                        new QLabel("Maximum Parallel Tasks:", this),
                        m_WebServer,
                        m_OsLogon,
                        m_SendReports};
    // Row 3 has no single editor: the null entry leaves columns 1 and 2 free for the two task
    // limits, which are added after the loop. The other editors span both columns.
    QWidget* editors[] = {m_UserName, m_Password, m_ControlPort, nullptr, m_WebPort, m_LogonMode, m_ReportServer};
    for (int row = 0; row < 7; ++row) {
        heads[row]->setFixedHeight(24);
        m_Layout->addWidget(heads[row], row, 0);
        if (editors[row])
            m_Layout->addWidget(editors[row], row, 1, 1, 2);
    }
    // The editors give way to the labels and check boxes of column 0.
    for (QWidget* editor : editors) {
        if (editor)
            editor->setMinimumWidth(40);
    }
    // These two are not in the editors array, so the loop above has not reached them.
    m_ActiveTasks->setMinimumWidth(40);
    m_BatchTasks->setMinimumWidth(40);
    m_Layout->setColumnStretch(1, 1);
    m_Layout->setColumnStretch(2, 1);
    m_Layout->addWidget(m_ActiveTasks, 3, 1);
    m_Layout->addWidget(m_BatchTasks, 3, 2);
    // Row 7 is empty and takes the spare height, which keeps the seven rows together at the top.
    m_Layout->setRowStretch(7, 1);
    // QCheckBox emits clicked for user actions but not for setChecked. That is why FillTab calls
    // the three slots itself after it sets the boxes.
    connect(m_WebServer, &QCheckBox::clicked, this, &TRV_HbkOptionsTabU::WebServerClicked);
    connect(m_OsLogon, &QCheckBox::clicked, this, &TRV_HbkOptionsTabU::OsLogonClicked);
    connect(m_SendReports, &QCheckBox::clicked, this, &TRV_HbkOptionsTabU::SendReportsClicked);
}

// Overwrites whatever the widgets hold with the stored values. Each slot call comes after its
// check box is set, because the slot reads the box to decide whether the dependent editor is
// enabled.
int TRV_HbkOptionsTabU::FillTab()
{
    m_UserName->setText(QString::fromUtf8(m_UserConfig->GetUserNameA()));
    m_Password->setText(QString::fromUtf8(m_UserConfig->GetPassword()));
    SetSpinValue(m_ControlPort, m_UserConfig->GetControlPort());
    m_WebServer->setChecked(m_UserConfig->GetEnableWebServer() != 0);
    SetSpinValue(m_WebPort, m_UserConfig->GetWebServerPort());
    WebServerClicked();
    SetSpinValue(m_ActiveTasks, m_UserConfig->GetMaxActiveTasks());
    SetSpinValue(m_BatchTasks, m_UserConfig->GetMaxBatchTasks());
    m_OsLogon->setChecked(m_UserConfig->GetEnableOsLogon() != 0);
    // An index without an entry leaves the combo box with no selection. With a stored mode of 5,
    // for example, currentIndex() becomes -1, and UpdateConfig then writes 0.
    m_LogonMode->setCurrentIndex(static_cast<int>(m_UserConfig->GetServerLogonMode()));
    OsLogonClicked();
    m_SendReports->setChecked(m_UserConfig->GetSendReports() != 0);
    m_ReportServer->setText(QString::fromUtf8(m_UserConfig->GetSendReportsServer()));
    SendReportsClicked();
    return 1;
}

// Returns 1 when the page may be saved, and 0 after showing one message and putting the focus in
// the field concerned. The name is tested before the password, so with both empty only the name is
// reported.
int TRV_HbkOptionsTabU::Validate()
{
    // The account is the one the server presents when it forwards its
    // reports to another server; clients log on with the accounts of the
    // "Users" page, and a save goes through the session logged on. So it
    // is needed (and its password stored) only when reports are forwarded:
    // the message says on which page and in which field, and why.
    if (!m_SendReports->isChecked())
        return 1;
    constexpr const char* kWhy =
        "\n\nSet it on the \"Server\" page of the options: the server logs on to the server of \"Send All "
        "Reports To Server:\" with this account to forward its reports.";
    const struct {
        QLineEdit* Edit;
        const char* Text;
        const char* Field;
    } checks[] = {{m_UserName, "Harbrook Server user name is empty.", "\"Server User Name:\""},
                  {m_Password, "Harbrook Server password is empty.", "\"Server Password:\""}};
    for (const auto& check : checks) {
        if (check.Edit->text().isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Error",
                                   QString("%1 (field %2)%3").arg(check.Text, check.Field, kWhy).toUtf8().constData());
            check.Edit->setFocus();
            return 0;
        }
    }
    return 1;
}

// Writes each field, including those whose editor is disabled. A web port of 8080 is therefore
// kept while the web server is switched off and is there again when it is switched on.
int TRV_HbkOptionsTabU::UpdateConfig()
{
    m_UserConfig->SetUserName(FieldText(m_UserName->text(), 260).c_str());
    m_UserConfig->SetPassword(FieldText(m_Password->text(), 260).c_str());
    // The cast keeps the low 16 bits, so the port boxes must stay within 65535: a value of 65536
    // would be stored as 0. The same holds for the web server port below.
    m_UserConfig->SetControlPort(static_cast<uint16_t>(m_ControlPort->value()));
    m_UserConfig->SetEnableWebServer(m_WebServer->isChecked() ? 1 : 0);
    m_UserConfig->SetWebServerPort(static_cast<uint16_t>(m_WebPort->value()));
    m_UserConfig->SetMaxActiveTasks(static_cast<uint32_t>(m_ActiveTasks->value()));
    m_UserConfig->SetMaxBatchTasks(static_cast<uint32_t>(m_BatchTasks->value()));
    m_UserConfig->SetEnableOsLogon(m_OsLogon->isChecked() ? 1 : 0);
    // A combo box without a selection reports -1, which the unsigned cast would turn into
    // 4294967295, so it is stored as mode 0 instead.
    m_UserConfig->SetServerLogonMode(m_LogonMode->currentIndex() < 0 ? 0 : static_cast<uint32_t>(m_LogonMode->currentIndex()));
    m_UserConfig->SetSendReports(m_SendReports->isChecked() ? 1 : 0);
    m_UserConfig->SetSendReportsServer(FieldText(m_ReportServer->text(), 260).c_str());
    return 1;
}

void TRV_HbkOptionsTabU::WebServerClicked()
{
    m_WebPort->setEnabled(m_WebServer->isChecked());
}

void TRV_HbkOptionsTabU::OsLogonClicked()
{
    m_LogonMode->setEnabled(m_OsLogon->isChecked());
}

void TRV_HbkOptionsTabU::SendReportsClicked()
{
    m_ReportServer->setEnabled(m_SendReports->isChecked());
}
