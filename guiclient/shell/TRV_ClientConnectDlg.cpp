#include "shell/TRV_ClientConnectDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

namespace {

QLabel* ConnectCaption(const char* text, QWidget* parent, int minWidth)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(24);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (minWidth)
        label->setMinimumWidth(minWidth);
    return label;
}

QLineEdit* ConnectEdit(const char* text, int maxLength, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::fromUtf8(text ? text : ""), parent);
    edit->setFixedHeight(24);
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

TRV_ClientConnectDlg::TRV_ClientConnectDlg(QWidget* parent, const char* host, uint16_t port, const char* user,
                                           const char* password)
    : QDialog(parent)
{
    setWindowTitle("Connect to Harbrook Server");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap(":/images/connect_48px.png"));
    top->addWidget(icon, 0);
    top->addSpacing(20);
    auto* text = new QLabel(
        "Enter the host name (or IP address) and the port number of the\nHarbrook server to connect to."
        " Ensure the server is accessible on the\nnetwork and the selected port number is open in server's firewall.",
        this);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped to the dialog's width (its fixed lines are wider than the
    // dialog in most desktop fonts).
    text->setText(text->text().replace('\n', ' '));
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* grid = new QGridLayout;
    m_Host = ConnectEdit(host, 259, this);
    m_Port = ConnectEdit(QString::number(port).toUtf8().constData(), 10, this);
    m_Port->setFixedWidth(142);
    m_User = ConnectEdit(user, 130, this);
    m_Password = ConnectEdit(password, 130, this);
    m_Password->setFixedWidth(142);
    m_Password->setEchoMode(QLineEdit::Password);
    grid->addWidget(ConnectCaption("Host Name:", this, 0), 0, 0);
    grid->addWidget(m_Host, 0, 1);
    grid->addWidget(ConnectCaption("Port:", this, 60), 0, 2);
    grid->addWidget(m_Port, 0, 3);
    grid->addWidget(ConnectCaption("User Name:", this, 0), 1, 0);
    grid->addWidget(m_User, 1, 1);
    grid->addWidget(ConnectCaption("Password:", this, 60), 1, 2);
    grid->addWidget(m_Password, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_Connect = new TRV_ToolButton(this, "Connect", 78);
    m_Connect->SetSmallIcon(":/images/link_16px.png");
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(m_Connect);
    buttons->addWidget(m_Cancel);
    layout->addLayout(buttons);
    connect(m_Connect, &QToolButton::clicked, this, &TRV_ClientConnectDlg::Accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {m_Host, m_Port, m_User, m_Password})
        connect(edit, &QLineEdit::returnPressed, this, &TRV_ClientConnectDlg::Accept);
    // A password filled in belongs to the server filled in: editing the host
    // or the port clears it, unless the user typed it here.
    m_PasswordFilled = !m_Password->text().isEmpty();
    connect(m_Password, &QLineEdit::textEdited, this, [this] { m_PasswordFilled = false; });
    for (QLineEdit* edit : {m_Host, m_Port}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (m_PasswordFilled)
                m_Password->clear();
            m_PasswordFilled = false;
        });
    }
    setFixedSize(440, std::max(200, sizeHint().height()));
    TRV_GuiFocusFirstEmpty({m_Host, m_Port, m_User, m_Password}, m_Connect);
}

void TRV_ClientConnectDlg::Accept()
{
    if (m_Host->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Harbrook server name is missing.");
        return;
    }
    if (m_Port->text().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Harbrook server port number is missing.");
        return;
    }
    // A port that is not a number from 1 to 65535 would connect elsewhere.
    bool number = false;
    const uint32_t port = m_Port->text().trimmed().toUInt(&number);
    if (!number || port == 0 || port > 65535) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Harbrook server port number must be a number from 1 to 65535.");
        return;
    }
    // A missing user or password keeps the dialog open with what was typed
    // (closing it first would make the user type the server again).
    const char* missing = m_User->text().isEmpty()       ? "User name is missing."
                          : m_Password->text().isEmpty() ? "User password is missing."
                                                         : nullptr;
    if (missing) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", missing);
        return;
    }
    accept();
}

int TRV_ClientConnectDlg::GetData(char* host, uint16_t* port, char* user, char* password) const
{
    TRV_GuiCopyUtf8(m_Host->text(), host, 260);
    const uint32_t number = m_Port->text().trimmed().toUInt();
    *port = number <= 65535 ? static_cast<uint16_t>(number) : 0;
    TRV_GuiCopyUtf8(m_User->text(), user, 260);
    TRV_GuiCopyUtf8(m_Password->text(), password, 260);
    return 1;
}

const char* TRV_ClientConnectDlg::MissingEntry(const char* host, const char* user, const char* password)
{
    return !*host ? "Server host name is missing."
           : !*user ? "User name is missing."
           : !*password ? "User password is missing."
                        : nullptr;
}
