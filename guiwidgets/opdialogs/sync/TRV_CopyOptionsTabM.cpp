/*
 * Runs five similar rows, three for logs and two for mail, from one text table and parallel arrays
 * indexed by row. FillTab loads the operation into the controls and into the page's own option
 * blocks, the options buttons edit those blocks through modal dialogs, and UpdateOperation writes
 * everything back. Validate only checks the controls, and UpdateOperation does not call it, so the
 * caller has to run it first if empty entries are to be refused.
 */
#include "opdialogs/sync/TRV_CopyOptionsTabM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_EmailOptionsDlg.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// The values index the text table and the control arrays, so their order must match the table. The
// first three also index m_LogOptions, and kErrorMail marks where the mail rows begin: a row below
// it is a log row.
enum CopyRow { kTaskLog, kErrorLog, kCopyLog, kErrorMail, kStatusMail };

// Tip belongs to the options button, Title to the dialog that button opens, and Missing is the
// warning Validate shows for a checked row with an empty entry.
struct CopyMiscRow {
    const char* Label;
    const char* Tip;
    const char* Title;
    const char* Missing;
};

// The third row's names differ on purpose: "commands" on the page, "actions"
// in its dialog and message.
constexpr CopyMiscRow kCopyMiscRows[] = {
    {"Save File Copy Tasks Log:", "Copy Tasks Log Options", "Copy Tasks Log Options",
     "Please enter a copy tasks log directory."},
    {"Save File Copy Errors Log:", "Copy Errors Log Options", "Copy Errors Log Options",
     "Please enter a copy error log directory."},
    {"Save Copy Commands Log:", "Copy Commands Log Options", "Copy Actions Log Options",
     "Please enter a copy actions log directory."},
    {"Send Error Notifications To:", "Error Notifications Options", "Error Notifications Options",
     "Please enter a destination E-Mail address."},
    {"Send Status Notifications To:", "Status Notifications Options", "Status Notifications Options",
     "Please enter a destination E-Mail address."},
};

}  // namespace

// Builds the rows without setting their enabled state; that follows from the check marks once
// FillTab has run.
TRV_CopyOptionsTabM::TRV_CopyOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_CopyOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < kRows; ++row) {
        m_Boxes[row] = new QCheckBox(kCopyMiscRows[row].Label, this);
        m_Boxes[row]->setFixedHeight(24);
        m_Edits[row] = new QLineEdit(this);
        m_Edits[row]->setFixedHeight(24);
        // Directories to 130 characters; addresses to what their field holds.
        m_Edits[row]->setMaxLength(row < kErrorMail ? 130 : 259);
        m_Buttons[row] = TRV_NewBrowseButton(this, ":/images/profile_16px.png", 1);
        m_Buttons[row]->setToolTip(kCopyMiscRows[row].Tip);
        m_Layout->addWidget(m_Boxes[row], row, 0);
        m_Layout->addWidget(m_Edits[row], row, 1);
        m_Layout->addWidget(m_Buttons[row], row, 2);
    }
    // The row after the last one, index 5, is empty and absorbs the spare height.
    m_Layout->setRowStretch(kRows, 1);
    m_Layout->setColumnStretch(1, 1);
    // The clicked signal comes from user action and not from setChecked, so filling the page does
    // not run these slots. FillTab has to call ApplyRow itself for that reason.
    connect(m_Boxes[kTaskLog], &QCheckBox::clicked, this, &TRV_CopyOptionsTabM::SaveTaskLogClicked);
    connect(m_Boxes[kErrorLog], &QCheckBox::clicked, this, &TRV_CopyOptionsTabM::SaveErrorLogClicked);
    connect(m_Boxes[kCopyLog], &QCheckBox::clicked, this, &TRV_CopyOptionsTabM::SaveCopyLogClicked);
    connect(m_Boxes[kErrorMail], &QCheckBox::clicked, this, &TRV_CopyOptionsTabM::SendErrorNotificationsClicked);
    connect(m_Boxes[kStatusMail], &QCheckBox::clicked, this, &TRV_CopyOptionsTabM::SendStatusNotificationsClicked);
    connect(m_Buttons[kTaskLog], &QToolButton::clicked, this, &TRV_CopyOptionsTabM::SaveTaskLogOptionsClicked);
    connect(m_Buttons[kErrorLog], &QToolButton::clicked, this, &TRV_CopyOptionsTabM::SaveErrorLogOptionsClicked);
    connect(m_Buttons[kCopyLog], &QToolButton::clicked, this, &TRV_CopyOptionsTabM::SaveCopyLogOptionsClicked);
    connect(m_Buttons[kErrorMail], &QToolButton::clicked, this,
            &TRV_CopyOptionsTabM::ErrorNotificationsOptionsClicked);
    connect(m_Buttons[kStatusMail], &QToolButton::clicked, this,
            &TRV_CopyOptionsTabM::StatusNotificationsOptionsClicked);
}

// Derives the enabled state from the box each time instead of toggling it, so repeated calls do no
// harm. The entry's text is left untouched.
void TRV_CopyOptionsTabM::ApplyRow(int row)
{
    m_Edits[row]->setEnabled(m_Boxes[row]->isChecked());
    m_Buttons[row]->setEnabled(m_Boxes[row]->isChecked());
}

// Each slot only binds its row number: the box slots refresh the row's enabled state, the options
// slots open its dialog.
void TRV_CopyOptionsTabM::SaveTaskLogClicked() { ApplyRow(kTaskLog); }
void TRV_CopyOptionsTabM::SaveErrorLogClicked() { ApplyRow(kErrorLog); }
void TRV_CopyOptionsTabM::SaveCopyLogClicked() { ApplyRow(kCopyLog); }
void TRV_CopyOptionsTabM::SendErrorNotificationsClicked() { ApplyRow(kErrorMail); }
void TRV_CopyOptionsTabM::SendStatusNotificationsClicked() { ApplyRow(kStatusMail); }
void TRV_CopyOptionsTabM::SaveTaskLogOptionsClicked() { EditOptions(kTaskLog); }
void TRV_CopyOptionsTabM::SaveErrorLogOptionsClicked() { EditOptions(kErrorLog); }
void TRV_CopyOptionsTabM::SaveCopyLogOptionsClicked() { EditOptions(kCopyLog); }
void TRV_CopyOptionsTabM::ErrorNotificationsOptionsClicked() { EditOptions(kErrorMail); }
void TRV_CopyOptionsTabM::StatusNotificationsOptionsClicked() { EditOptions(kStatusMail); }

// Edits one row's block on the page, not in the operation, so even an accepted dialog has no
// effect there until UpdateOperation.
void TRV_CopyOptionsTabM::EditOptions(int row)
{
    // Log rows use the row number directly as the index into m_LogOptions.
    if (row < kErrorMail) {
        TRV_LogOptionsDlg dialog(this, kCopyMiscRows[row].Title);
        dialog.FillDialog(&m_LogOptions[row]);
        if (dialog.exec() == QDialog::Accepted)
            dialog.GetOptions(&m_LogOptions[row]);
        return;
    }
    // Mail blocks count from 0, hence the subtraction: kStatusMail is 4 and kErrorMail is 3,
    // giving m_EmailOptions[1]. This dialog takes its block in the constructor, so FillDialog and
    // GetOptions need no argument.
    TRV_EmailOptionsDlg dialog(this, kCopyMiscRows[row].Title, &m_EmailOptions[row - kErrorMail]);
    dialog.FillDialog();
    if (dialog.exec() == QDialog::Accepted)
        dialog.GetOptions();
}

// Replaces all that the page holds, including option edits not yet written back.
int TRV_CopyOptionsTabM::FillTab(TRV_CopyOperation* operation)
{
    // The initializers must stay in CopyRow order, because the loop below pairs them with the
    // controls by index alone.
    const struct {
        int32_t On;
        const char* Text;
    } values[kRows] = {
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory()},
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory()},
        {operation->GetSaveCopyLog(), operation->GetCopyLogDirectory()},
        {operation->GetSendErrorNotifications(), operation->GetErrorNotificationsAddress()},
        {operation->GetSendStatusNotifications(), operation->GetStatusNotificationsAddress()},
    };
    for (int row = 0; row < kRows; ++row) {
        m_Boxes[row]->setChecked(values[row].On != 0);
        // A null text from the operation shows as an empty entry.
        m_Edits[row]->setText(QString::fromUtf8(values[row].Text ? values[row].Text : ""));
    }
    // Fills the page's own blocks from the operation, so the dialogs start from its current
    // settings.
    m_LogOptions[kTaskLog].SetContent(operation->GetTaskLogOptions());
    m_LogOptions[kCopyLog].SetContent(operation->GetCopyLogOptions());
    m_LogOptions[kErrorLog].SetContent(operation->GetErrorLogOptions());
    m_EmailOptions[0].SetContent(operation->GetErrorNotificationsOptions());
    m_EmailOptions[1].SetContent(operation->GetStatusNotificationsOptions());
    // Needed because setChecked does not emit clicked; without it a row could stay enabled or
    // disabled against its box.
    for (int row = 0; row < kRows; ++row)
        ApplyRow(row);
    return 1;
}

// Writes each row's on/off state and its text separately, so a directory typed in an unchecked row
// is stored with the flag 0 and is there again when the page is next filled.
int TRV_CopyOptionsTabM::UpdateOperation(TRV_CopyOperation* operation)
{
    // One buffer serves all three directories, so each setter must run before the next entry is
    // read into it.
    char text[TRV_MAX_PATH];
    auto on = [this](int row) { return m_Boxes[row]->isChecked() ? 1 : 0; };
    operation->SetSaveTaskLog(on(kTaskLog));
    TRV_CopyEditText(m_Edits[kTaskLog], text, sizeof(text));
    operation->SetTaskLogDirectory(text);
    operation->SetSaveErrorLog(on(kErrorLog));
    TRV_CopyEditText(m_Edits[kErrorLog], text, sizeof(text));
    operation->SetErrorLogDirectory(text);
    operation->SetSaveCopyLog(on(kCopyLog));
    TRV_CopyEditText(m_Edits[kCopyLog], text, sizeof(text));
    operation->SetCopyLogDirectory(text);
    // The addresses have a buffer of their own, sized by TRV_MAX_NAME instead of TRV_MAX_PATH, and
    // it is reused for both mail rows in the same way.
    char address[TRV_MAX_NAME];
    operation->SetSendErrorNotifications(on(kErrorMail));
    TRV_CopyEditText(m_Edits[kErrorMail], address, sizeof(address));
    operation->SetErrorNotificationsAddress(address);
    operation->SetSendStatusNotifications(on(kStatusMail));
    TRV_CopyEditText(m_Edits[kStatusMail], address, sizeof(address));
    operation->SetStatusNotificationsAddress(address);
    // The reverse of the copying in FillTab: here the operation's blocks are the targets and the
    // page's blocks the sources.
    operation->GetTaskLogOptions()->SetContent(&m_LogOptions[kTaskLog]);
    operation->GetCopyLogOptions()->SetContent(&m_LogOptions[kCopyLog]);
    operation->GetErrorLogOptions()->SetContent(&m_LogOptions[kErrorLog]);
    operation->GetErrorNotificationsOptions()->SetContent(&m_EmailOptions[0]);
    operation->GetStatusNotificationsOptions()->SetContent(&m_EmailOptions[1]);
    return 1;
}

// Stops at the first checked row with an empty entry, in table order, so the user gets one warning
// at a time. Returns 0 then and 1 if no such row exists; unchecked rows may be empty.
int TRV_CopyOptionsTabM::Validate()
{
    for (int row = 0; row < kRows; ++row) {
        if (m_Boxes[row]->isChecked() && m_Edits[row]->text().isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kCopyMiscRows[row].Missing);
            return 0;
        }
    }
    return 1;
}
