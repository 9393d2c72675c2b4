#include "network/TRV_ConnectNetworkDriveDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "net/TRV_NetDisk.h"
#include "net/TRV_NetworkDrive.h"
#include "network/TRV_NetBrowse.h"
#include "network/TRV_SharesBrowseDlg.h"

namespace {

QVBoxLayout* NewLayout(QDialog* dialog)
{
    return new QVBoxLayout(dialog);
}

}  // namespace

TRV_ConnectNetworkDriveDlg::TRV_ConnectNetworkDriveDlg(QWidget* parent, TRV_HbkConfig* config,
                                                       TRV_HbkConfigUser* userConfig)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Form(this, NewLayout(this), 130)
{
    setModal(true);
    setWindowTitle("Connect Network Drive");
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    connect(m_Form.LocalDisk, &QCheckBox::clicked, this, &TRV_ConnectNetworkDriveDlg::EnableLocalName);
    connect(m_Form.UseLogin, &QCheckBox::clicked, this, &TRV_ConnectNetworkDriveDlg::EnableUserName);
    connect(m_Form.ShareName, &QLineEdit::returnPressed, this, &TRV_ConnectNetworkDriveDlg::Accept);
    auto* row = new QHBoxLayout();
    auto* browse = new TRV_ToolButton(this, "Browse Network Shares ...", 60);
    browse->SetSmallIcon(":/images/search_files_16px.png");
    connect(browse, &QToolButton::clicked, this, &TRV_ConnectNetworkDriveDlg::BrowseNetworkShares);
    row->addWidget(browse);
    row->addStretch(1);
    m_Connect = new TRV_ToolButton(this, "Connect", 76);
    m_Connect->SetSmallIcon(":/images/link_16px.png");
    connect(m_Connect, &QToolButton::clicked, this, &TRV_ConnectNetworkDriveDlg::Accept);
    row->addWidget(m_Connect);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    cancel->setFocus();
    TRV_ConfigObj letters("Letters", nullptr);
    TRV_GetAvailableDiskLetters(&letters);
    UpdateAvailableDiskLetters(&letters);
    setFixedSize(540, 210);
}

int TRV_ConnectNetworkDriveDlg::UpdateAvailableDiskLetters(TRV_ConfigObj* letters)
{
    return m_Form.SetLetters(letters);
}

int TRV_ConnectNetworkDriveDlg::FillDialog(TRV_NetDisk* disk)
{
    m_Form.ShareName->setText(QString::fromUtf8(disk->GetShareName()));
    m_Form.LocalDisk->setChecked(disk->GetAssignDriveLetter() != 0);
    m_Form.EnableLocalName();
    if (disk->GetAssignDriveLetter())
        m_Form.SelectLetter(disk->GetDriveLetter());
    return 1;
}

int TRV_ConnectNetworkDriveDlg::GetData(TRV_NetDisk* disk)
{
    int assign = 0;
    int login = 0;
    char letter[64];
    char share[260];
    char user[260];
    char password[260];
    GetData(&assign, letter, share, &login, user, password);
    disk->SetAssignDriveLetter(assign);
    disk->SetDriveLetter(letter);
    disk->SetShareName(share);
    disk->SetUseCustomLogin(login);
    disk->SetUserName(user);
    disk->SetPassword(password);
    // The password's copy on this stack goes at once.
    volatile char* wipe = password;
    for (size_t i = 0; i < sizeof(password); ++i)
        wipe[i] = 0;
    return 1;
}

int TRV_ConnectNetworkDriveDlg::GetData(int* assignLetter, char* driveLetter, char* shareName, int* useLogin,
                                        char* userName, char* password)
{
    *assignLetter = m_Form.LocalDisk->isChecked() ? 1 : 0;
    TRV_GuiCopyUtf8(*assignLetter ? m_Form.SelectedLetter() : QString(), driveLetter, 64);
    TRV_GuiCopyUtf8(m_Form.ShareName->text().trimmed(), shareName, 260);
    *useLogin = m_Form.UseLogin->isChecked() ? 1 : 0;
    TRV_GuiCopyUtf8(*useLogin ? m_Form.UserName->text().trimmed() : QString(), userName, 260);
    TRV_GuiCopyUtf8(*useLogin ? m_Form.Password->text().trimmed() : QString(), password, 260);
    return 1;
}

void TRV_ConnectNetworkDriveDlg::Accept()
{
    const QString refusal = m_Form.Refusal();
    if (!refusal.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", refusal);
        return;
    }
    accept();
}

void TRV_ConnectNetworkDriveDlg::EnableUserName()
{
    m_Form.EnableUserName();
}

void TRV_ConnectNetworkDriveDlg::EnableLocalName()
{
    m_Form.EnableLocalName();
}

void TRV_ConnectNetworkDriveDlg::BrowseNetworkShares()
{
    TRV_NetBrowseShares(this, m_Config, m_UserConfig, "TRV_ConnectNetworkDriveDlg::BrowseNetworkShares",
                        [this](TRV_SharesBrowseDlg* browser) {
                            char share[260];
                            if (browser->GetSelectedShare(share, sizeof(share)))
                                m_Form.ShareName->setText(QString::fromUtf8(share));
                        });
}
