/*
 * Presents three log settings and two commands of a sync operation as rows of a check box and a
 * line edit, the log rows with an extra options button. The row number is the shared index into
 * the label table, the controls and the log options. FillTab loads everything into the page, the
 * options dialogs change only the page's own log options, and UpdateOperation stores the result.
 * Validate checks the rows separately and does not store anything.
 */
#include "opdialogs/TRV_SyncOptionsTabM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMessageBox>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "monitordialogs/TRV_LogOptionsDlg.h"
#include "core/TRV_Types.h"
#include "opdialogs/TRV_OpDlgSupport.h"

namespace {

// These values index the label table, the control arrays and FillTab's value table. The log rows
// must come first, because row < kLogRows decides which rows have a button and log options.
enum Row { kTaskLog, kErrorLog, kSyncLog, kPreSync, kPostSync };

// Missing is the warning Validate shows when the row is checked but its text is empty. Options is
// null for the command rows, which have no button.
struct MiscRow {
    const char* Label;
    const char* Missing;
    // The log rows' options button: its tool tip and dialog title.
    const char* Options;
};

// Entries stand in the order of Row; a change to one needs the same change to the other and to
// FillTab's table.
constexpr MiscRow kMiscRows[] = {
    {"Save Sync Tasks Log:", "Please enter a sync tasks log directory.", "Sync Tasks Log Options"},
    {"Save Sync Errors Log:", "Please enter a sync error log directory.", "Sync Errors Log Options"},
    {"Save Sync Actions Log:", "Please enter a sync actions log directory.", "Sync Actions Log Options"},
    {"Execute Pre-Sync Command:", "Please enter a pre-sync action to execute.", nullptr},
    {"Execute Post-Sync Command:", "Please enter a post-sync action to execute.", nullptr},
};

}  // namespace

TRV_SyncOptionsTabM::TRV_SyncOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_ConfigObj* profile)
    : TRV_SyncOptionsTab(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < kRows; ++row) {
        m_Boxes[row] = new QCheckBox(kMiscRows[row].Label, this);
        m_Boxes[row]->setFixedHeight(24);
        m_Edits[row] = new QLineEdit(this);
        m_Edits[row]->setFixedHeight(24);
        // The limit also applies to text set by the program, so FillTab cannot show more than 130
        // characters.
        m_Edits[row]->setMaxLength(130);
        m_Layout->addWidget(m_Boxes[row], row, 0);
        // Only log rows get a button. A command's edit spans columns 1 and 2 instead, so its right
        // edge lines up with the buttons.
        if (row < kLogRows) {
            m_Layout->addWidget(m_Edits[row], row, 1);
            m_Buttons[row] = TRV_NewBrowseButton(this, ":/images/profile_16px.png", 1);
            m_Buttons[row]->setToolTip(kMiscRows[row].Options);
            m_Layout->addWidget(m_Buttons[row], row, 2);
        } else {
            m_Layout->addWidget(m_Edits[row], row, 1, 1, 2);
        }
    }
    connect(m_Buttons[kTaskLog], &QToolButton::clicked, this, &TRV_SyncOptionsTabM::SaveTaskLogOptionsClicked);
    connect(m_Buttons[kErrorLog], &QToolButton::clicked, this, &TRV_SyncOptionsTabM::SaveErrorLogOptionsClicked);
    connect(m_Buttons[kSyncLog], &QToolButton::clicked, this, &TRV_SyncOptionsTabM::SaveSyncLogOptionsClicked);
    m_Layout->setRowStretch(kRows, 1);
    m_Layout->setColumnStretch(1, 1);
    // The clicked signal comes from the user's clicks and not from setChecked, which is why
    // FillTab calls ApplyRow itself.
    connect(m_Boxes[kTaskLog], &QCheckBox::clicked, this, &TRV_SyncOptionsTabM::SaveTaskLogClicked);
    connect(m_Boxes[kErrorLog], &QCheckBox::clicked, this, &TRV_SyncOptionsTabM::SaveErrorLogClicked);
    connect(m_Boxes[kSyncLog], &QCheckBox::clicked, this, &TRV_SyncOptionsTabM::SaveSyncLogClicked);
    connect(m_Boxes[kPreSync], &QCheckBox::clicked, this, &TRV_SyncOptionsTabM::PreSyncActionClicked);
    connect(m_Boxes[kPostSync], &QCheckBox::clicked, this, &TRV_SyncOptionsTabM::PostSyncActionClicked);
}

// Makes the edit, and for log rows the button, usable only while the row is checked. The text
// stays in the disabled edit. The row test is needed because the constructor creates no button for
// the command rows.
void TRV_SyncOptionsTabM::ApplyRow(int row)
{
    m_Edits[row]->setEnabled(m_Boxes[row]->isChecked());
    if (row < kLogRows)
        m_Buttons[row]->setEnabled(m_Boxes[row]->isChecked());
}

// Takes a log row only, since the command rows have no title. Cancelling leaves the page's options
// as they were; accepted ones reach the operation only through UpdateOperation.
void TRV_SyncOptionsTabM::EditLogOptions(int row)
{
    TRV_LogOptionsDlg dialog(this, kMiscRows[row].Options);
    dialog.FillDialog(&m_LogOptions[row]);
    if (dialog.exec() == QDialog::Accepted)
        dialog.GetOptions(&m_LogOptions[row]);
}

void TRV_SyncOptionsTabM::SaveTaskLogOptionsClicked() { EditLogOptions(kTaskLog); }
void TRV_SyncOptionsTabM::SaveErrorLogOptionsClicked() { EditLogOptions(kErrorLog); }
void TRV_SyncOptionsTabM::SaveSyncLogOptionsClicked() { EditLogOptions(kSyncLog); }

void TRV_SyncOptionsTabM::SaveTaskLogClicked() { ApplyRow(kTaskLog); }
void TRV_SyncOptionsTabM::SaveErrorLogClicked() { ApplyRow(kErrorLog); }
void TRV_SyncOptionsTabM::SaveSyncLogClicked() { ApplyRow(kSyncLog); }
void TRV_SyncOptionsTabM::PreSyncActionClicked() { ApplyRow(kPreSync); }
void TRV_SyncOptionsTabM::PostSyncActionClicked() { ApplyRow(kPostSync); }

int TRV_SyncOptionsTabM::FillTab(TRV_SyncOperation* operation)
{
    // Gathers the differently named getters in Row order, so one loop can fill all rows.
    const struct {
        int32_t On;
        const char* Text;
    } values[kRows] = {
        {operation->GetSaveTaskLog(), operation->GetTaskLogDirectory()},
        {operation->GetSaveErrorLog(), operation->GetErrorLogDirectory()},
        {operation->GetSaveSyncLog(), operation->GetSyncLogDirectory()},
        {operation->GetExecutePreSyncAction(), operation->GetPreSyncAction()},
        {operation->GetExecutePostSyncAction(), operation->GetPostSyncAction()},
    };
    m_LogOptions[kTaskLog].SetContent(operation->GetTaskLogOptions());
    m_LogOptions[kErrorLog].SetContent(operation->GetErrorLogOptions());
    m_LogOptions[kSyncLog].SetContent(operation->GetSyncLogOptions());
    for (int row = 0; row < kRows; ++row) {
        m_Boxes[row]->setChecked(values[row].On != 0);
        // A null text from the operation is shown as an empty edit.
        m_Edits[row]->setText(QString::fromUtf8(values[row].Text ? values[row].Text : ""));
        // Runs after setChecked, because it reads the box to enable the rest of the row.
        ApplyRow(row);
    }
    return 1;
}

// Stores the text of unchecked rows as well, so a directory or command is kept while its row is
// switched off.
int TRV_SyncOptionsTabM::UpdateOperation(TRV_SyncOperation* operation)
{
    // One buffer serves all five edits, so each setter has to run before the next edit is copied
    // into it.
    char text[TRV_MAX_PATH];
    auto on = [this](int row) { return m_Boxes[row]->isChecked() ? 1 : 0; };
    operation->SetSaveTaskLog(on(kTaskLog));
    TRV_CopyEditText(m_Edits[kTaskLog], text, sizeof(text));
    operation->SetTaskLogDirectory(text);
    operation->SetSaveErrorLog(on(kErrorLog));
    TRV_CopyEditText(m_Edits[kErrorLog], text, sizeof(text));
    operation->SetErrorLogDirectory(text);
    operation->SetSaveSyncLog(on(kSyncLog));
    TRV_CopyEditText(m_Edits[kSyncLog], text, sizeof(text));
    operation->SetSyncLogDirectory(text);
    // Writes into the operation's existing log options objects, the counterpart of the loading in
    // FillTab.
    operation->GetTaskLogOptions()->SetContent(&m_LogOptions[kTaskLog]);
    operation->GetErrorLogOptions()->SetContent(&m_LogOptions[kErrorLog]);
    operation->GetSyncLogOptions()->SetContent(&m_LogOptions[kSyncLog]);
    operation->SetExecutePreSyncAction(on(kPreSync));
    TRV_CopyEditText(m_Edits[kPreSync], text, sizeof(text));
    operation->SetPreSyncAction(text);
    operation->SetExecutePostSyncAction(on(kPostSync));
    TRV_CopyEditText(m_Edits[kPostSync], text, sizeof(text));
    operation->SetPostSyncAction(text);
    return 1;
}

// Checks the rows from top to bottom and stops at the first checked one without text, so the user
// sees one warning at a time. Unchecked rows may be empty. Returns 0 after a warning, otherwise 1.
int TRV_SyncOptionsTabM::Validate()
{
    for (int row = 0; row < kRows; ++row) {
        if (m_Boxes[row]->isChecked() && m_Edits[row]->text().isEmpty()) {
            TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", kMiscRows[row].Missing);
            return 0;
        }
    }
    return 1;
}
