/*
 * Edits one network share through a TRV_NetDriveForm plus the reconnect box. FillDialog loads the
 * letters and the share into the controls, the owner runs the dialog, and GetData writes the
 * controls back. Nothing is written to the share until GetData is called, so an owner that skips
 * it after a cancel keeps the record unchanged. Accept closes the dialog only when the form has no
 * objection, so GetData does no checking of its own.
 */
#include "network/TRV_NetShareInfoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "net/TRV_NetShareInfo.h"
#include "network/TRV_NetBrowse.h"
#include "network/TRV_SharesBrowseDlg.h"

namespace {

// Lets the layout be created inside the initializer list, where m_Form already needs it. The
// QVBoxLayout constructor also installs it as the dialog's layout, which is why the cast in the
// constructor body is valid.
QVBoxLayout* NewInfoLayout(QDialog* dialog)
{
    return new QVBoxLayout(dialog);
}

// Texts longer than their field are refused by the record's setter; the
// form never writes past it.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

}  // namespace

TRV_NetShareInfoDlg::TRV_NetShareInfoDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         const char* title)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Form(this, NewInfoLayout(this), 0)
{
    setModal(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    connect(m_Form.LocalDisk, &QCheckBox::clicked, this, &TRV_NetShareInfoDlg::EnableLocalName);
    connect(m_Form.UseLogin, &QCheckBox::clicked, this, &TRV_NetShareInfoDlg::EnableUserName);
    connect(m_Form.ShareName, &QLineEdit::returnPressed, this, &TRV_NetShareInfoDlg::Accept);
    auto* row = new QHBoxLayout();
    auto* browse = new TRV_ToolButton(this, "Browse Network Shares ...", 60);
    browse->SetSmallIcon(":/images/search_files_16px.png");
    connect(browse, &QToolButton::clicked, this, &TRV_NetShareInfoDlg::BrowseNetworkShares);
    row->addWidget(browse);
    m_Reconnect = new QCheckBox("Reconnect During Startup", this);
    row->addWidget(m_Reconnect);
    // OK goes to Accept and not straight to QDialog::accept, so the form's check cannot be
    // bypassed; Return in the share name takes the same path.
    connect(TRV_EndOkCancelRow(this, layout, row), &QToolButton::clicked, this, &TRV_NetShareInfoDlg::Accept);
    setFixedSize(560, 220);
}

int TRV_NetShareInfoDlg::UpdateAvailableDiskLetters(TRV_ConfigObj* letters)
{
    return m_Form.SetLetters(letters);
}

// The letters go in before SelectLetter, which needs them to choose from.
int TRV_NetShareInfoDlg::FillDialog(TRV_NetShareInfo* share, TRV_ConfigObj* letters)
{
    UpdateAvailableDiskLetters(letters);
    m_Form.SelectLetter(share->GetDriveLetter());
    m_Form.LocalDisk->setChecked(share->GetAssignDriveLetter() != 0);
    m_Form.ShareName->setText(QString::fromUtf8(share->GetShareName()));
    m_Form.UseLogin->setChecked(share->GetUseCustomLogin() != 0);
    m_Form.UserName->setText(QString::fromUtf8(share->GetUserName()));
    m_Form.Password->setText(QString::fromUtf8(share->GetPassword()));
    m_Reconnect->setChecked(share->GetAutoConnect() != 0);
    // The slots are connected to clicked, which setChecked does not emit, so they are called here
    // by hand. They come last because they depend on the check boxes set above.
    EnableUserName();
    EnableLocalName();
    return 1;
}

int TRV_NetShareInfoDlg::GetData(TRV_NetShareInfo* share)
{
    share->SetAssignDriveLetter(m_Form.LocalDisk->isChecked() ? 1 : 0);
    // With the box off the letter is cleared, so no stale one stays in the record. The UTF-8 text
    // is a temporary that lives only until the setter returns.
    share->SetDriveLetter(m_Form.LocalDisk->isChecked() ? Utf8(m_Form.SelectedLetter()).c_str() : "");
    share->SetShareName(Utf8(m_Form.ShareName->text()).c_str());
    share->SetUseCustomLogin(m_Form.UseLogin->isChecked() ? 1 : 0);
    // Credentials of a share without its own login are not kept.
    const bool login = m_Form.UseLogin->isChecked();
    share->SetUserName(login ? Utf8(m_Form.UserName->text()).c_str() : "");
    share->SetPassword(login ? Utf8(m_Form.Password->text()).c_str() : "");
    share->SetAutoConnect(m_Reconnect->isChecked() ? 1 : 0);
    return 1;
}

// A refusal is shown and the dialog stays open with the input intact, ready to be corrected.
void TRV_NetShareInfoDlg::Accept()
{
    const QString refusal = m_Form.Refusal();
    if (!refusal.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", refusal);
        return;
    }
    accept();
}

void TRV_NetShareInfoDlg::EnableUserName()
{
    m_Form.EnableUserName();
}

void TRV_NetShareInfoDlg::EnableLocalName()
{
    m_Form.EnableLocalName();
}

void TRV_NetShareInfoDlg::BrowseNetworkShares()
{
    TRV_NetBrowseShares(this, m_Config, m_UserConfig, "TRV_NetShareInfoDlg::BrowseNetworkShares",
                        [this](TRV_SharesBrowseDlg* browser) {
                            char share[260];
                            // The name field is overwritten only when the browser yields a share;
                            // otherwise what the user typed remains.
                            if (browser->GetSelectedShare(share, sizeof(share)))
                                m_Form.ShareName->setText(QString::fromUtf8(share));
                        });
}
