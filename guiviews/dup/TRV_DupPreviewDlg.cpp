/*
 * Lets the user pick which of the planned duplicate actions are to run, without running them. The
 * choice is written straight into the Enabled field of the executor's own records, and accepting
 * the dialog is the signal to go on. Rows carry raw pointers to those records, so the action list
 * must not be rebuilt while the rows exist. Clicks on the check column and the Select commands
 * pass through Mark, which keeps Enabled, the count and the size sum in step; UpdateStatus then
 * refreshes the status line and the Execute button.
 */
#include "dup/TRV_DupPreviewDlg.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupSet.h"
#include "results/TRV_FileVerbs.h"
#include "opdialogs/dup/TRV_DupOptionsDlg.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"
#include "text/TRV_String.h"

namespace {

// When the full path cannot be built, the bare name is shown instead; a null name becomes empty
// text.
QString EntryPath(TRV_HbkPathHash* paths, uint32_t pathId, const char* name)
{
    char path[4096] = {};
    if (!paths->BuildFullName(pathId, name ? name : "", path, sizeof(path)))
        return QString::fromUtf8(name ? name : "");
    return QString::fromUtf8(path);
}

}  // namespace

TRV_DupActionView::TRV_DupActionView(QWidget* parent, TRV_DupPreviewDlg* dialog) : QTreeWidget(parent), m_Dialog(dialog)
{
}

void TRV_DupActionView::contextMenuEvent(QContextMenuEvent* event)
{
    m_Dialog->ContextMenuEvent(event);
}

// Builds an empty window; FillDialog has to follow to bring in the actions. A null executor is
// accepted here and in AdvancedOptions, but not by FillDialog.
TRV_DupPreviewDlg::TRV_DupPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* profile, TRV_DupActionProc* executor)
    : QDialog(parent),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Profile(profile),
      m_Executor(executor),
      m_Operation(userConfig)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Duplicate Files Removal Actions");
    // "Options" opens on the user's defaults and the executor's own pace.
    m_Operation.InitDefaultOptions();
    // An executor without a mode of its own leaves the user's default in place.
    if (m_Executor && m_Executor->GetPerformanceMode() != TRV_HBK_NO_PERFORMANCE_MODE)
        m_Operation.GetProcessOptions()->SetPerfMode(m_Executor->GetPerformanceMode());
    auto* layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select Actions and Press 'Execute'");
    layout->addWidget(m_Status);

    m_View = new TRV_DupActionView(this, this);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setColumnCount(4);
    m_View->setHeaderLabels({"", "File Name", "", "Operation"});
    const int widths[] = {24, 240, 24, 100};
    for (int column = 0; column < 4; ++column)
        m_View->header()->resizeSection(column, widths[column]);
    m_View->header()->setSectionsMovable(false);
    // The operation names the file it links or moves to: both share the width.
    TRV_GuiStretchPathColumns(m_View, {1, 3});
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_DupPreviewDlg::ActionClicked);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_DupPreviewDlg::ActionDoubleClicked);
    // The lambda reads the selection when a verb asks for it, so refilled rows and later
    // selections are taken into account.
    m_Verbs = new TRV_FileVerbs(this, [this] { return TRV_FileVerbs::TreeSelection(m_View, 1); }, m_Config,
                                m_UserConfig, m_Profile);
    layout->addWidget(m_View, 1);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout();
    m_Select = new TRV_ToolButton(this, "Select", 66);
    m_Select->SetSmallIcon(":/images/select_16px.png");
    auto* menu = new QMenu(this);
    menu->addAction("Select All Actions", this, &TRV_DupPreviewDlg::SelectAllActions);
    menu->addAction("Unselect All Actions", this, &TRV_DupPreviewDlg::UnselectAllActions);
    menu->addSeparator();
    menu->addAction("Select All Delete Actions", this, &TRV_DupPreviewDlg::SelectAllDeleteActions);
    menu->addAction("Unselect All Delete Actions", this, &TRV_DupPreviewDlg::UnselectAllDeleteActions);
    m_Select->setMenu(menu);
    m_Select->setPopupMode(QToolButton::InstantPopup);
    m_Options = new TRV_ToolButton(this, "Options", 72);
    m_Options->SetSmallIcon(":/images/options_16px.png");
    m_Execute = new TRV_ToolButton(this, "Execute", 74);
    m_Execute->SetSmallIcon(":/images/play_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    buttons->addWidget(m_Select);
    buttons->addWidget(m_Options);
    buttons->addStretch(1);
    buttons->addWidget(m_Execute);
    buttons->addWidget(m_Close);
    layout->addLayout(buttons);
    connect(m_Options, &QToolButton::clicked, this, &TRV_DupPreviewDlg::AdvancedOptions);
    connect(m_Execute, &QToolButton::clicked, this, &TRV_DupPreviewDlg::ExecuteActions);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
    resize(486, 260);
    setMinimumSize(486, 260);
    m_Close->setFocus();
}

// The range test keeps unknown types away from the set: 0 or 7 gets the error icon, in line with
// the "Invalid action type" text of OperationText.
const char* TRV_DupPreviewDlg::OperationIcon(int32_t actionType)
{
    if (actionType < 1 || actionType > 6)
        return ":/images/errors_16px.png";
    // The icons of the set rows.
    TRV_DupSet probe;
    probe.SetActionType(actionType);
    return probe.GetActionTypeIcon();
}

// The two link types, 1 and 6, name the original that stays; 3 and 5 name the destination of the
// move. A null destination leaves the text after the colon empty.
QString TRV_DupPreviewDlg::OperationText(const tagTRV_DUP_ACTION* action, const QString& originalPath)
{
    QString destination = QString::fromUtf8(action->Destination ? action->Destination : "");
    switch (action->ActionType) {
    case 1:
        return "Shortcut To: " + originalPath;
    case 2:
        return "Delete Duplicate";
    case 3:
        return "Move To: " + destination;
    case 4:
        return "Compress Duplicate";
    case 5:
        return "Compress and Move To: " + destination;
    case 6:
        return "Hard Link To: " + originalPath;
    default:
        return QString::asprintf("Invalid action type - %ld", static_cast<long>(action->ActionType));
    }
}

// Starts from the Enabled values already in the records, so a choice made before the window opened
// is shown and counted. With enabled actions of 10 and 20 bytes and a disabled one of 50, the
// count is 2 and the size 30. Clearing the totals first allows a second fill.
int TRV_DupPreviewDlg::FillDialog()
{
    m_View->clear();
    m_SelectedCount = 0;
    m_SelectedSize = 0;
    TRV_HbkPathHash* paths = m_Executor->GetPathHash();
    QList<QTreeWidgetItem*> rows;
    for (tagTRV_DUP_ACTION* action = m_Executor->GetActionList()->Head; action; action = action->Next) {
        // Made without a parent and handed over together after the loop, so that no row is sorted
        // into the view while its texts are still missing.
        auto* item = new TRV_SortTreeItem();
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, action->Enabled == 1 ? Qt::Checked : Qt::Unchecked);
        if (action->Enabled == 1) {
            ++m_SelectedCount;
            m_SelectedSize += action->Size;
        }
        // The link from row to record. It travels with the item, so it still holds after the view
        // is sorted; Entry reads it back.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(action)));
        item->setText(1, EntryPath(paths, action->PathId, action->Name));
        item->setToolTip(1, item->text(1));
        item->setIcon(2, QIcon(OperationIcon(action->ActionType)));
        item->setText(3, OperationText(action, EntryPath(paths, action->OriginalPathId, action->OriginalName)));
        item->setToolTip(3, item->text(3));
        rows.append(item);
    }
    TRV_RowSort::AddItems(m_View, rows);
    UpdateStatus();
    return 1;
}

// Call it after the totals change. One file reads "1 File", two read "2 Files". With nothing
// selected Execute is disabled, so an empty run cannot be started.
void TRV_DupPreviewDlg::UpdateStatus()
{
    if (m_SelectedCount == 0) {
        m_Status->SetStatusString(3, "No Files Selected For Process");
    } else {
        char size[260] = {};
        TRV_FormatSize(m_SelectedSize, size, sizeof(size));
        m_Status->SetStatusStringEx(4, "%ld File%s, %s - Selected For Process", static_cast<long>(m_SelectedCount),
                                    m_SelectedCount >= 2 ? "s" : "", size);
    }
    m_Execute->setEnabled(m_SelectedCount != 0);
}

// Null for a null item, and also for a row without a stored pointer, where the missing value reads
// as 0.
tagTRV_DUP_ACTION* TRV_DupPreviewDlg::Entry(QTreeWidgetItem* item) const
{
    return item ? reinterpret_cast<tagTRV_DUP_ACTION*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Changes the totals just when Enabled really flips, so marking a row twice does not count it
// twice. From 2 files and 30 bytes, unticking a 10-byte action gives 1 and 20; unticking it again
// changes nothing. The status line is left to the caller, which can then mark many rows and
// refresh once.
void TRV_DupPreviewDlg::Mark(QTreeWidgetItem* item, int check)
{
    tagTRV_DUP_ACTION* action = Entry(item);
    if (!action)
        return;
    if (check && action->Enabled != 1) {
        action->Enabled = 1;
        ++m_SelectedCount;
        m_SelectedSize += action->Size;
    } else if (!check && action->Enabled == 1) {
        action->Enabled = 0;
        --m_SelectedCount;
        m_SelectedSize -= action->Size;
    }
    Qt::CheckState state = check ? Qt::Checked : Qt::Unchecked;
    // After a click the box already shows the new state; it is set here for rows marked by a
    // command.
    if (item->checkState(0) != state)
        item->setCheckState(0, state);
}

void TRV_DupPreviewDlg::ActionClicked(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0)
        return;
    // Qt has toggled the box before it reports the click, so the state read here is the new one. A
    // click beside the box leaves the state as it was, and Mark then does nothing.
    Mark(item, item->checkState(0) == Qt::Checked);
    UpdateStatus();
}

// Shared by the six commands below. A 0 in onlyCode or onlyHighlighted turns that filter off; rows
// that a filter rejects keep their tick.
void TRV_DupPreviewDlg::MarkRows(int check, int onlyCode, int onlyHighlighted)
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        tagTRV_DUP_ACTION* action = Entry(item);
        if (!action || (onlyCode && action->ActionType != onlyCode) || (onlyHighlighted && !item->isSelected()))
            continue;
        Mark(item, check);
    }
    UpdateStatus();
}

void TRV_DupPreviewDlg::SelectAllActions()
{
    MarkRows(1, 0, 0);
}

void TRV_DupPreviewDlg::UnselectAllActions()
{
    MarkRows(0, 0, 0);
}

void TRV_DupPreviewDlg::SelectAllDeleteActions()
{
    // 2 is the action type "Delete Duplicate" in OperationText; moves, links and compressions stay
    // as they are.
    MarkRows(1, 2, 0);
}

void TRV_DupPreviewDlg::UnselectAllDeleteActions()
{
    MarkRows(0, 2, 0);
}

void TRV_DupPreviewDlg::SelectActions()
{
    // Works on the highlighted rows, which are independent of the ticked ones.
    MarkRows(1, 0, 1);
}

void TRV_DupPreviewDlg::UnselectActions()
{
    MarkRows(0, 0, 1);
}

int TRV_DupPreviewDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = m_View->currentItem();
    // The current row may be unselected, for instance after a Ctrl+click that took it out of the
    // selection. No menu opens then, since its commands act on the selection.
    if (!item || !item->isSelected())
        return 0;
    QMenu menu(this);
    m_Verbs->AddTo(&menu, {"OpenWith", "-"});
    menu.addAction("Select Actions", this, &TRV_DupPreviewDlg::SelectActions);
    menu.addAction("Unselect Actions", this, &TRV_DupPreviewDlg::UnselectActions);
    m_Verbs->AddTo(&menu, {"-", {"Properties", "File Properties ..."}});
    menu.exec(event->globalPos());
    return 1;
}

// Row and column are not needed, as the verb takes the selection itself.
void TRV_DupPreviewDlg::ActionDoubleClicked(QTreeWidgetItem*, int)
{
    FileProperties();
}

void TRV_DupPreviewDlg::OpenFileWith()
{
    m_Verbs->Run("OpenWith");
}

void TRV_DupPreviewDlg::FileProperties()
{
    m_Verbs->Run("Properties");
}

// No is the default button, so pressing Enter by habit does not confirm. Yes just closes the
// dialog as accepted; no file is touched here.
void TRV_DupPreviewDlg::ExecuteActions()
{
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning",
                               "There will be no way to restore deleted or moved files.\n"
                               "Are you sure you want to continue?",
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        accept();
}

void TRV_DupPreviewDlg::AdvancedOptions()
{
    // Only the Advanced page; of its settings the removal takes the
    // performance mode (the pause between files).
    TRV_DupOptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &m_Operation, 0x02);
    // m_Operation lives as long as the window, so opening the options again shows what was
    // accepted the last time.
    dialog.FillDialog(&m_Operation);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Has to come before the mode is read below, as it carries the dialog's choices into
    // m_Operation. Leaving the options without accepting them returns earlier, and the executor
    // keeps its mode.
    dialog.UpdateOperation(&m_Operation);
    if (m_Executor)
        m_Executor->SetPerformanceMode(m_Operation.GetProcessOptions()->GetPerfMode());
}
