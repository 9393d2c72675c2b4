/*
 * Lets the user choose where a command takes its inputs from and edit its directories and files.
 * FillDialog takes the command's lists and mode into the dialog, the slots change only the
 * dialog's own two lists, and UpdateCommand writes lists and mode back, so a cancelled dialog
 * leaves the command alone. After each change the view is rebuilt from the lists, which are the
 * data that counts; a row carries just its kind and path to find its field again. The combo's mode
 * decides whether the lists can be edited and whether Accept demands an entry.
 */
#include "inputs/TRV_CommandInputsDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <cinttypes>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "inputs/TRV_InputPathCheck.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The kind is stored in each row's user data and tells DeleteInput and InputClicked which list the
// row belongs to.
constexpr uint32_t kDirectoryRow = 0;
constexpr uint32_t kFileRow = 1;
constexpr unsigned long kInputsStatusInfo = 3;

// The inputs modes in the combo's order; the last two are not offered on a
// server installation.
struct InputsModeRow {
    uint32_t Mode;
    const char* Text;
    const char* Status;
};

constexpr InputsModeRow kInputsModes[] = {
    {TRV_INPUTS_SAVED_LIST, "Use Specified Inputs", "Specify directories or files to process"},
    {TRV_INPUTS_FD_LIST, "Read Inputs From Files", "Specify directories or files to read inputs from"},
    {TRV_INPUTS_USER_PARAMS, "Use External Inputs", "The command will accept drag-and-drops"},
    {TRV_INPUTS_CURRENT_DIR, "Use Current Directory", "The command will process the current directory"},
};
// A server gets the first rows of the table, so the order of kInputsModes matters: a mode moved
// into the first two places would be offered there too.
constexpr int kServerModeCount = 2;

// InputsModeChanged and Accept both rely on this test, so the modes that allow editing are the
// same ones that require an input.
bool UsesOwnLists(uint32_t mode)
{
    return mode == TRV_INPUTS_SAVED_LIST || mode == TRV_INPUTS_FD_LIST;
}

}  // namespace

// Builds the widgets only; the lists and the mode arrive with FillDialog, which must run before
// exec(). A null command is tolerated for the title, but FillDialog and UpdateCommand need a real
// one.
TRV_CommandInputsDlg::TRV_CommandInputsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_Command* command, const char* acceptText, const char* acceptIcon,
                                           int browse, int fileInputs)
    : QDialog(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Command(command),
      m_InputDirs("InputDirs", nullptr),
      m_InputFiles("InputFiles", nullptr),
      m_FileInputs(fileInputs),
      m_Browse(browse)
{
    setWindowTitle(QString("%1 - %2").arg(QString::fromUtf8(command ? command->GetName() : ""), "Command Inputs"));
    auto* layout = new QVBoxLayout(this);

    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(52);
    m_Status->setWordWrap(true);
    m_Status->SetStatusString(kInputsStatusInfo, kInputsModes[0].Status);
    layout->addWidget(m_Status);

    m_View = new QTreeWidget(this);
    TRV_GuiSetupList(m_View, 0);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({QString(), fileInputs ? "Input Files and Directories" : "Input Directories"});
    m_View->setColumnWidth(0, 20);
    m_View->setColumnWidth(1, 120);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_CommandInputsDlg::InputClicked);
    layout->addWidget(m_View, 1);
    layout->addWidget(TRV_GuiNewLine(this, 10));

    auto* row = new QHBoxLayout();
    m_AddDirButton = new TRV_ToolButton(this, "Add Dir", 70);
    m_AddDirButton->SetSmallIcon(":/images/folder_16px.png");
    connect(m_AddDirButton, &QToolButton::clicked, this, &TRV_CommandInputsDlg::AddInputDirectory);
    row->addWidget(m_AddDirButton);
    // Without file inputs this button is not made, which is why InputsModeChanged tests the
    // pointer before using it.
    if (fileInputs) {
        m_AddFileButton = new TRV_ToolButton(this, "Add File", 74);
        m_AddFileButton->SetSmallIcon(":/images/file_16px.png");
        connect(m_AddFileButton, &QToolButton::clicked, this, &TRV_CommandInputsDlg::AddInputFiles);
        row->addWidget(m_AddFileButton);
    }
    m_DeleteButton = new TRV_ToolButton(this, "Delete", 60);
    connect(m_DeleteButton, &QToolButton::clicked, this, &TRV_CommandInputsDlg::DeleteInput);
    row->addWidget(m_DeleteButton);

    m_ModeCombo = new QComboBox(this);
    m_ModeCombo->setFixedHeight(24);
    const bool server = config && TRV_HbkIsServer(config->GetProductType());
    const int modes = server ? kServerModeCount : static_cast<int>(std::size(kInputsModes));
    for (int i = 0; i < modes; ++i)
        m_ModeCombo->addItem(kInputsModes[i].Text, kInputsModes[i].Mode);
    // Connected after the items are in: adding the first one moves the index from -1 to 0 and
    // would otherwise call the slot during construction.
    connect(m_ModeCombo, &QComboBox::currentIndexChanged, this, &TRV_CommandInputsDlg::InputsModeChanged);
    row->addWidget(m_ModeCombo, 1);

    m_AcceptButton = new TRV_ToolButton(this, acceptText, 60);
    if (acceptIcon && *acceptIcon)
        m_AcceptButton->SetSmallIcon(acceptIcon);
    connect(m_AcceptButton, &QToolButton::clicked, this, &TRV_CommandInputsDlg::Accept);
    row->addWidget(m_AcceptButton);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);

    setFixedSize(540, 280);
    m_AcceptButton->setFocus();
}

// Shows the dialog as the first step of a sequence, with "Next" as its accept button. Returns 0
// when the user cancels, with the command unchanged, and 1 once the choices are written to it.
int TRV_CommandInputsDlg::RunAsFirstPage(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                         TRV_Command* command, int browse, int fileInputs)
{
    TRV_CommandInputsDlg inputs(parent, config, userConfig, command, "Next", ":/images/next_16px.png", browse,
                                fileInputs);
    inputs.FillDialog();
    if (inputs.exec() != QDialog::Accepted)
        return 0;
    return inputs.UpdateCommand();
}

int TRV_CommandInputsDlg::FillDialog()
{
    // The index is -1 when the combo does not offer the command's mode, for example the current
    // directory mode on a server. The combo then shows no choice, CurrentMode answers with the
    // saved list mode, and accepting stores that mode in the command.
    const int index = m_ModeCombo->findData(m_Command->GetInputsMode());
    m_InputDirs.SetContent(m_Command->GetInputDirs());
    m_InputFiles.SetContent(m_Command->GetInputFiles());
    UpdateInputView();
    {
        // The mode is applied once below, whether or not the item changed.
        QSignalBlocker blocked(m_ModeCombo);
        m_ModeCombo->setCurrentIndex(index);
    }
    InputsModeChanged(m_ModeCombo->currentIndex());
    return 1;
}

int TRV_CommandInputsDlg::UpdateCommand()
{
    // Both lists are written whatever the mode, so entries made before switching to external
    // inputs are still stored with the command.
    m_Command->GetInputDirs()->SetContent(&m_InputDirs);
    m_Command->GetInputFiles()->SetContent(&m_InputFiles);
    m_Command->SetInputsMode(CurrentMode());
    return 1;
}

int TRV_CommandInputsDlg::UpdateInputView()
{
    // Clearing deletes the row items, so item pointers and the selection do not survive this call.
    m_View->clear();
    auto addRows = [this](const TRV_ConfigObj& list, uint32_t kind, const char* icon) {
        for (const TRV_Field* field = list.GetFieldList()->GetHead(); field; field = field->GetNext()) {
            auto* item = new QTreeWidgetItem(m_View);
            item->setIcon(0, QIcon(icon));
            item->setData(0, Qt::UserRole, kind);
            // The text is more than display: DeleteInput and InputClicked use it as the name by
            // which they look up the field.
            item->setText(1, QString::fromUtf8(field->GetName() ? field->GetName() : ""));
        }
    };
    // Directories come first, then files, each in the order of its list.
    addRows(m_InputDirs, kDirectoryRow, ":/images/folder_16px.png");
    addRows(m_InputFiles, kFileRow, ":/images/file_16px.png");
    return 1;
}

uint32_t TRV_CommandInputsDlg::CurrentMode() const
{
    return m_ModeCombo->currentIndex() < 0 ? TRV_INPUTS_SAVED_LIST : m_ModeCombo->currentData().toUInt();
}

void TRV_CommandInputsDlg::AddInputDirectory()
{
    // In directory mode the dialog is accepted with a typed value only, so the accept mode needs
    // no check here.
    TRV_CommandInputDlg dialog(this, "Add Input Directory", 1, m_Browse);
    if (dialog.exec() != QDialog::Accepted)
        return;
    char path[4096];
    dialog.GetInputValue(path, sizeof(path), 1);
    // A share is read through its mount point: one not mounted is refused
    // here rather than when the command runs.
    const QString refusal = TRV_ShareInputRefusal(path);
    // An empty refusal means that the path may be used.
    if (!refusal.isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", refusal);
        return;
    }
    // A repeated directory is dropped without a message. Only the directory list is asked, so the
    // same path may also stand among the files.
    if (m_InputDirs.IsFieldExists(path))
        return;
    m_InputDirs.AddField(path, "", 0);
    UpdateInputView();
}

void TRV_CommandInputsDlg::AddInputFiles()
{
    TRV_CommandInputDlg dialog(this, "Add Input File", 0, m_Browse);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The small dialog has closed by now and its text is ignored; the names come from the chooser,
    // which can return several at once.
    if (dialog.GetAcceptMode() == TRV_INPUT_ACCEPT_BROWSE) {
        const QStringList chosen = TRV_GuiPrompt::Current()->GetOpenFileNames(this, "Select Input Files", "/", QString());
        if (chosen.isEmpty())
            return;
        for (const QString& name : chosen) {
            char path[4096];
            // A name that cannot be normalised is added as the chooser gave it.
            if (!TRV_NormalizePath(name.toUtf8().constData(), path, sizeof(path), 0))
                TRV_GuiCopyUtf8(name, path, sizeof(path));
            // Duplicates are skipped one by one: of three chosen files with one already listed,
            // the other two are still added.
            if (!m_InputFiles.IsFieldExists(path))
                m_InputFiles.AddField(path, "", 0);
        }
    } else {
        char path[4096];
        dialog.GetInputValue(path, sizeof(path), 1);
        if (!m_InputFiles.IsFieldExists(path))
            m_InputFiles.AddField(path, "", 0);
    }
    UpdateInputView();
}

// Each selected row leaves the list of its own kind, so that a path listed
// both as a directory and as a file loses only the row that was chosen.
void TRV_CommandInputsDlg::DeleteInput()
{
    // The view is rebuilt only after the loop, because doing so inside it would delete items still
    // waiting in the selection.
    for (QTreeWidgetItem* item : m_View->selectedItems()) {
        const QByteArray path = item->text(1).toUtf8();
        (item->data(0, Qt::UserRole).toUInt() == kFileRow ? m_InputFiles : m_InputDirs).DeleteField(path.constData());
    }
    UpdateInputView();
}

// Opens the edit dialog for the current row and renames its field. The signal's own arguments are
// not used; the row must be both current and selected.
void TRV_CommandInputsDlg::InputClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    const uint32_t kind = item->data(0, Qt::UserRole).toUInt();
    if (kind != kDirectoryRow && kind != kFileRow) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputsDlg::InputClicked: invalid input type - %" PRId32,
                   static_cast<int32_t>(kind));
        return;
    }
    const QByteArray oldPath = item->text(1).toUtf8();
    TRV_Field* field = nullptr;
    // The field is found before the dialog opens, as the rename below works on the field itself
    // and not on the row.
    if (!(kind == kDirectoryRow ? m_InputDirs : m_InputFiles).GetFieldByName(oldPath.constData(), &field) ||
        !field) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandInputsDlg::InputClicked: cannot access input field");
        return;
    }
    // Browsing is turned off with the last argument. The loop below takes each acceptance as a
    // typed value and does not look at the accept mode.
    TRV_CommandInputDlg dialog(this, kind == kDirectoryRow ? "Edit Input Directory" : "Edit Input File",
                               kind == kDirectoryRow ? 1 : 0, 0);
    dialog.FillDialog(oldPath.constData());
    // The dialog returns until the user cancels, leaves the path as it was or enters one that is
    // not yet listed.
    while (dialog.exec() == QDialog::Accepted) {
        char path[4096];
        dialog.GetInputValue(path, sizeof(path), 1);
        // This test has to come before the duplicate check: the old path is still in its list, so
        // an unchanged entry would be refused as a duplicate of itself.
        if (oldPath == path)
            return;
        // Unlike adding, editing checks both lists, so a directory cannot be renamed to a path
        // that stands among the files.
        if (m_InputDirs.IsFieldExists(path) || m_InputFiles.IsFieldExists(path)) {
            TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                                   kind == kDirectoryRow ? "The specified input directory is already in the list."
                                                           : "The specified input file is already in the list.");
            // The entry goes back to the old path, and the refused text is lost.
            dialog.FillDialog(oldPath.constData());
            continue;
        }
        // Renaming the field in place keeps its position in the list, where deleting and adding it
        // again would not.
        field->SetName(path);
        UpdateInputView();
        return;
    }
}

// Ignores the index and reads the mode from the combo, which lets FillDialog call it directly and
// covers the case of no selection.
void TRV_CommandInputsDlg::InputsModeChanged(int)
{
    const uint32_t mode = CurrentMode();
    const bool enabled = UsesOwnLists(mode);
    m_View->setEnabled(enabled);
    m_AddDirButton->setEnabled(enabled);
    if (m_AddFileButton)
        m_AddFileButton->setEnabled(enabled);
    m_DeleteButton->setEnabled(enabled);
    // The first row's text stands in for a mode that the table does not hold.
    const char* status = kInputsModes[0].Status;
    for (const InputsModeRow& row : kInputsModes) {
        if (row.Mode == mode)
            status = row.Status;
    }
    m_Status->SetStatusString(kInputsStatusInfo, status);
}

void TRV_CommandInputsDlg::Accept()
{
    // One entry in either list is enough. The modes that do not use the lists pass with both
    // empty, and whether the paths exist is not checked here.
    if (UsesOwnLists(CurrentMode()) && !m_InputDirs.GetFieldCount() && !m_InputFiles.GetFieldCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Add one or more directories or files to process.");
        return;
    }
    accept();
}
