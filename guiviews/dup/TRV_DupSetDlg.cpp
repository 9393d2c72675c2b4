/*
 * Edits one duplicate set in place: which file is the original, which copies are selected, and
 * what action is to be applied to them. The caller constructs the dialog, calls InitDialog to load
 * the set, and uses GetData to settle the action and directory. Each row carries a pointer to its
 * TRV_DupFile; the commands change the files or the set and then rebuild the list from them, so
 * the set, not the view, holds the state. Action changes are stored at once, whereas a typed
 * directory reaches the set only when it is checked on closing or in GetData. The set and report
 * are borrowed and must outlive the dialog.
 */
#include "dup/TRV_DupSetDlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "controls/TRV_DialogRows.h"
#include "results/TRV_FileVerbs.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// Code is the value stored in the set, with -1 meaning that no action is chosen.
struct SetAction {
    const char* Text;
    int32_t Code;
    const char* Icon;
};

// The combo box lists these in table order but carries Code as item data, so rows can be moved
// without changing stored values. Codes 3 and 5 need a directory; IsDestinationAction and GetData
// each test for them, so another such action has to be added in both.
constexpr SetAction kSetActions[] = {
    {"Select an Action to Perform", -1, ":/images/ask_16px.png"},
    {"Replace Duplicates With Symbolic Links", 1, ":/images/link_16px.png"},
    {"Replace Duplicates With Hard Links", 6, ":/images/hard_link_16px.png"},
    {"Move Duplicates To Directory", 3, ":/images/file_move_16px.png"},
    {"Compress Duplicate Files", 4, ":/images/gzip_file_16px.png"},
    {"Compress and Move To", 5, ":/images/gzip_move_16px.png"},
    {"Delete All Duplicate Files", 2, ":/images/file_delete_16px.png"},
};

constexpr const char* kLastDuplicate = "Unable to select the last duplicate file.\nAt least one file should be unselected.";

// Gives an empty string when the path cannot be normalised; CheckActionValue and GetData treat
// that like a missing directory.
QString NormalisedPath(const QString& text)
{
    char path[4096] = {};
    if (!TRV_NormalizePath(text.toUtf8().constData(), path, sizeof(path), 1))
        return QString();
    return QString::fromUtf8(path);
}

}  // namespace

TRV_DupSetFileView::TRV_DupSetFileView(QWidget* parent, TRV_DupSetDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog)
{
}

// The dialog builds the menu because its commands act on the set, which the view does not know.
void TRV_DupSetFileView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}

// Creates and connects the widgets but loads only the heading; the action list and the file rows
// stay empty until InitDialog.
TRV_DupSetDlg::TRV_DupSetDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                             TRV_ConfigObj* profile, TRV_DupReport* report, TRV_DupSet* set)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile), m_Report(report), m_Set(set)
{
    setWindowTitle("Duplicate Files Set");
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    char space[260] = {};
    // Formatted once from the set's totals; changing the selection later does not alter this
    // heading.
    TRV_FormatSize(set->GetDiskSpace(), space, sizeof(space));
    m_Status->SetStatusStringEx(4, "%ld Dup Files, %s Disk Space", static_cast<long>(set->GetFileCount()), space);
    layout->addWidget(m_Status);

    m_View = new TRV_DupSetFileView(this, this);
    m_View->setStyleSheet(TRV_ResultDlgFrame::ViewStyleSheet());
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setColumnCount(3);
    m_View->setHeaderLabels({"", "Duplicate Files", "Last Modified"});
    m_View->header()->resizeSection(0, 24);
    m_View->header()->resizeSection(1, 300);
    TRV_RowSort::EnableOn(m_View);
    layout->addWidget(m_View, 1);

    auto* row = new QHBoxLayout();
    m_Action = new QComboBox(this);
    // Wide enough for "Select an Action to Perform" in the system font; the
    // entries widen it where they need more.
    m_Action->setFixedSize(240, 24);
    m_Destination = new QLineEdit(this);
    m_Destination->setFixedHeight(24);
    m_Browse = new TRV_ToolButton(this, "...", 24);
    m_Close = new TRV_ToolButton(this, 60);
    m_Close->setText("Close");
    row->addWidget(m_Action);
    row->addWidget(m_Destination, 1);
    row->addWidget(m_Browse);
    row->addWidget(m_Close);
    layout->addLayout(row);
    m_Close->setFocus();

    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_DupSetDlg::FileSelected);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_DupSetDlg::FileClicked);
    // The verbs get a callback instead of a fixed file, so the selection is read from the tree
    // when they ask for it. Column 1 is the one holding the full path.
    m_Verbs = new TRV_FileVerbs(this, [this] { return TRV_FileVerbs::TreeSelection(m_View, 1); }, m_Config,
                                m_UserConfig, m_Profile);
    // Gives the file verbs the same report check that BrowseActionValue makes.
    m_Verbs->SetLocalCheck([this] { return CheckReportValid(); });
    connect(m_Action, &QComboBox::currentIndexChanged, this, &TRV_DupSetDlg::ActionTypeChanged);
    connect(m_Browse, &QToolButton::clicked, this, &TRV_DupSetDlg::BrowseActionValue);
    connect(m_Close, &QToolButton::clicked, this, &TRV_DupSetDlg::CloseDialog);
    resize(500, 260);
    setMinimumSize(500, 260);
}

// The action list comes first, then the rows. ActionTypeChanged is called by hand because
// InitActionTypes suppresses it while filling the box, and without the call the directory field
// would not be enabled or disabled to match the stored action.
int TRV_DupSetDlg::InitDialog()
{
    InitActionTypes();
    UpdateFileList();
    m_Updating = 0;
    ActionTypeChanged(m_Action->currentIndex());
    m_Destination->setText(QString::fromUtf8(m_Set->GetActionValue()));
    return 1;
}

int TRV_DupSetDlg::InitActionTypes()
{
    // Adding the first entry to an empty combo box makes it current and emits currentIndexChanged.
    // Without this guard ActionTypeChanged would write that entry's -1 into the set before the
    // comparison below: a stored 6 would be lost instead of selecting index 2.
    m_Updating = 1;
    m_Action->clear();
    int current = -1;
    for (const SetAction& action : kSetActions) {
        m_Action->addItem(QIcon(action.Icon), action.Text, QVariant::fromValue(action.Code));
        if (action.Code == m_Set->GetActionType())
            current = m_Action->count() - 1;
    }
    TRV_FixComboSize(m_Action, 240, 24);
    // A stored code that is not in the table leaves the box with no current entry;
    // ActionTypeChanged and GetData then keep the set's own code.
    m_Action->setCurrentIndex(current);
    m_Updating = 0;
    return 1;
}

// Rebuilds every row from the set. Clearing deletes the items and with them the highlight, so
// callers fetch CurrentFile before this, and item pointers held from earlier are no longer valid.
int TRV_DupSetDlg::UpdateFileList()
{
    m_View->clear();
    uint32_t dateFormat = m_UserConfig ? m_UserConfig->GetReportsDateFormat() : 0;
    for (auto* node = m_Set->GetFileList()->GetHead(); node; node = node->m_Next) {
        TRV_DupFile* file = node->m_Item;
        auto* item = new TRV_SortTreeItem(m_View);
        // A raw pointer, stored as an integer: the set's files must stay alive as long as the rows
        // do.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(file)));
        // The original is never a candidate for the action. It gets a lock icon and no check
        // state, so no box is drawn for it.
        if (file == m_Set->GetOriginalFile()) {
            item->setIcon(0, QIcon(":/images/lock_16px.png"));
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        } else {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, file->GetSelected() ? Qt::Checked : Qt::Unchecked);
        }
        char path[4096] = {};
        // If the directory part cannot be built, the bare file name is shown instead of an empty
        // row.
        if (!m_Report->GetPathHash()->BuildFullName(file->GetPathId(), file->GetName() ? file->GetName() : "", path,
                                                    sizeof(path)))
            TRV_StrnCpy(path, file->GetName() ? file->GetName() : "", sizeof(path));
        item->setText(1, QString::fromUtf8(path));
        char date[260] = {};
        TRV_HbkBuildDateTimeString(file->GetModificationDate(), dateFormat, date, sizeof(date));
        item->setText(2, QString::fromUtf8(date));
        // The raw time is the sort key, since formatted dates do not sort by age: as text,
        // "10/01/2023" would come after "02/01/2024".
        item->setData(2, TRV_RowSort::kSortRole, static_cast<qulonglong>(file->GetModificationDate()));
    }
    return 1;
}

// The current item can remain after Ctrl-click has removed its highlight, so both are required.
// Null means that no file is chosen, and the commands then do nothing.
TRV_DupFile* TRV_DupSetDlg::CurrentFile() const
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return nullptr;
    return reinterpret_cast<TRV_DupFile*>(item->data(0, Qt::UserRole).value<quintptr>());
}

int TRV_DupSetDlg::IsDestinationAction() const
{
    int32_t code = m_Action->currentData().toInt();
    return m_Action->currentIndex() >= 0 && (code == 3 || code == 5);
}

void TRV_DupSetDlg::ActionTypeChanged(int)
{
    // Set while InitActionTypes fills the box, when index changes are not the user's.
    if (m_Updating)
        return;
    // With no current entry the set keeps its action type; the item data would be invalid and read
    // as 0.
    if (m_Action->currentIndex() >= 0)
        m_Set->SetActionType(m_Action->currentData().toInt());
    int destination = IsDestinationAction();
    m_Destination->setEnabled(destination);
    m_Browse->setEnabled(destination);
}

// A click in the first column toggles the file. Qt may already have flipped the box when the click
// hit it, so each path sets the check state explicitly from the file's flag instead of relying on
// what is displayed.
void TRV_DupSetDlg::FileSelected(QTreeWidgetItem* item, int column)
{
    if (!item || !item->isSelected() || column != 0)
        return;
    auto* file = reinterpret_cast<TRV_DupFile*>(item->data(0, Qt::UserRole).value<quintptr>());
    if (!file || file == m_Set->GetOriginalFile())
        return;
    if (file->GetSelected()) {
        file->SetSelected(0);
        item->setCheckState(0, Qt::Unchecked);
        return;
    }
    // Tested before the flag is set, hence the + 1: with four files and two selected a third is
    // accepted, but with three selected 3 + 1 equals 4 and the click is refused, leaving one file
    // unselected.
    if (m_Set->GetSelectedFileCount() + 1 == m_Set->GetFileCount()) {
        // Takes back the tick Qt may have drawn before this slot ran.
        item->setCheckState(0, Qt::Unchecked);
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kLastDuplicate);
        return;
    }
    file->SetSelected(1);
    item->setCheckState(0, Qt::Checked);
}

void TRV_DupSetDlg::SelectFile()
{
    TRV_DupFile* file = CurrentFile();
    if (!file || file == m_Set->GetOriginalFile() || file->GetSelected())
        return;
    // The same limit as in FileSelected; the box needs no correction here because the menu command
    // has not touched it.
    if (m_Set->GetSelectedFileCount() + 1 == m_Set->GetFileCount()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Message", kLastDuplicate);
        return;
    }
    file->SetSelected(1);
    UpdateFileList();
}

// Needs no limit check, as clearing a flag can only leave more files unselected.
void TRV_DupSetDlg::UnselectFile()
{
    TRV_DupFile* file = CurrentFile();
    if (!file || file == m_Set->GetOriginalFile())
        return;
    file->SetSelected(0);
    UpdateFileList();
}

void TRV_DupSetDlg::SetOriginalFile()
{
    TRV_DupFile* file = CurrentFile();
    if (!file || file == m_Set->GetOriginalFile())
        return;
    // The two files trade roles. The old original takes over the new one's flag, which must be
    // read before it is cleared below. If A is the original and B is selected, B becomes the
    // unselected original and A a selected copy, so the number of selected files stays the same.
    TRV_DupFile* old = m_Set->GetOriginalFile();
    if (old)
        old->SetSelected(file->GetSelected());
    // The pointer and the id are stored together so that both name the same file.
    m_Set->SetOriginalFile(file);
    m_Set->SetOriginalFileId(file->GetFileId());
    file->SetSelected(0);
    UpdateFileList();
}

// The set picks the files and changes only their flags, so the rows have to be rebuilt to show the
// result. The three commands below work the same way.
void TRV_DupSetDlg::SelectNewestDuplicates()
{
    m_Set->SelectNewestDuplicates();
    UpdateFileList();
}

void TRV_DupSetDlg::SelectOldestDuplicates()
{
    m_Set->SelectOldestDuplicates();
    UpdateFileList();
}

void TRV_DupSetDlg::SelectAllFiles()
{
    m_Set->SelectAll();
    UpdateFileList();
}

void TRV_DupSetDlg::UnselectAllFiles()
{
    m_Set->UnselectAll();
    UpdateFileList();
}

// Zero tells the caller to stop before it touches any files.
int TRV_DupSetDlg::CheckReportValid()
{
    return TRV_ResultDlgFrame::AskReportValid(this, m_Report, 0, nullptr);
}

// Opens the properties whichever column was double-clicked.
void TRV_DupSetDlg::FileClicked(QTreeWidgetItem*, int)
{
    FileProperties();
}

void TRV_DupSetDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_DupSetDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

void TRV_DupSetDlg::OpenFileLocation()
{
    m_Verbs->Run("OpenLocation");
}

// Browsing starts in the user's directory, or "/" if that is unknown, not in the directory
// currently entered. Cancelling returns an empty string and leaves both the set and the field as
// they were.
void TRV_DupSetDlg::BrowseActionValue()
{
    if (!CheckReportValid())
        return;
    char start[4096] = {};
    if (!TRV_GetUserDir(start, sizeof(start)))
        TRV_StrnCpy(start, "/", sizeof(start));
    QString chosen = QFileDialog::getExistingDirectory(this, "Select a Directory to Move Duplicate Files To",
                                                       QString::fromUtf8(start), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    QString path = NormalisedPath(chosen);
    m_Set->SetActionValue(path.toUtf8().constData());
    m_Destination->setText(path);
}

// Returns 1 when the dialog may close. Actions without a directory pass at once; for the others
// this is where typed text reaches the set, and only once it names an existing directory. On
// failure the set's value is untouched and the user is told why.
int TRV_DupSetDlg::CheckActionValue()
{
    if (!IsDestinationAction())
        return 1;
    // Trimmed only for this test, so a field of blanks gets the "enter a directory" message rather
    // than "does not exist".
    if (m_Destination->text().trimmed().isEmpty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "Enter a destination directory to move duplicates to.");
        return 0;
    }
    QString path = NormalisedPath(m_Destination->text());
    if (!path.isEmpty() && TRV_IsDirExists(path.toUtf8().constData())) {
        m_Set->SetActionValue(path.toUtf8().constData());
        return 1;
    }
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                           "The specified destination directory does not exist.\n"
                           "Enter an existing destination directory to move duplicates to.");
    return 0;
}

void TRV_DupSetDlg::CloseDialog()
{
    if (CheckActionValue())
        accept();
}

// Closing through the window frame does not go through CloseDialog, so the same check is repeated
// here; ignoring the event keeps the dialog open.
void TRV_DupSetDlg::closeEvent(QCloseEvent* event)
{
    if (CheckActionValue())
        event->accept();
    else
        event->ignore();
}

void TRV_DupSetDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The path column takes the width the others leave: at the minimum of 500 it gets 296, and
    // after the 24 of the first column 180 remain for the date and the frame.
    m_View->header()->resizeSection(1, width() - 204);
}

// Settles the action without prompting and checks the directory again, since it may have gone
// since the dialog closed. If a move action has no usable directory, the set falls back to -1 with
// an empty value and 0 is returned.
int TRV_DupSetDlg::GetData()
{
    int32_t code = m_Action->currentIndex() >= 0 ? m_Action->currentData().toInt() : m_Set->GetActionType();
    m_Set->SetActionType(code);
    if (code == 3 || code == 5) {
        QString path = NormalisedPath(m_Destination->text());
        if (!path.isEmpty() && TRV_IsDirExists(path.toUtf8().constData())) {
            m_Set->SetActionValue(path.toUtf8().constData());
            return 1;
        }
        m_Set->SetActionType(-1);
        m_Set->SetActionValue("");
        return 0;
    }
    // Other actions take no directory, so one left from an earlier choice is cleared.
    m_Set->SetActionValue("");
    return 1;
}

int TRV_DupSetDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    TRV_DupFile* file = CurrentFile();
    // Commands for a single copy are offered only when a file other than the original is
    // highlighted; the ones for the whole set are shown regardless.
    int copy = file && file != m_Set->GetOriginalFile();
    QMenu menu(this);
    m_Verbs->AddTo(&menu,
                   {"OpenWith", {"OpenLocation", "Open File Location in File Manager ...", ":/images/dir_16px.png"}});
    if (copy) {
        menu.addSeparator();
        menu.addAction(QIcon(":/images/lock_16px.png"), "Set as Original File", this, &TRV_DupSetDlg::SetOriginalFile);
        menu.addSeparator();
        menu.addAction("Select File", this, &TRV_DupSetDlg::SelectFile);
        menu.addAction("Unselect File", this, &TRV_DupSetDlg::UnselectFile);
    }
    menu.addSeparator();
    menu.addAction(QIcon(":/images/select_16px.png"), "Select Newest Files as Duplicates", this,
                   &TRV_DupSetDlg::SelectNewestDuplicates);
    menu.addAction("Select Oldest Files as Duplicates", this, &TRV_DupSetDlg::SelectOldestDuplicates);
    menu.addSeparator();
    menu.addAction("Select All Files", this, &TRV_DupSetDlg::SelectAllFiles);
    menu.addAction("Unselect All Files", this, &TRV_DupSetDlg::UnselectAllFiles);
    m_Verbs->AddTo(&menu, {"-", {"Properties", "Properties ..."}});
    // Blocks until a command is chosen or the menu is dismissed, so the menu can live on the
    // stack.
    menu.exec(event->globalPos());
    return 1;
}
