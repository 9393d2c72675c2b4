/*
 * Shows a report's action results as rows with tick boxes and lets the user choose which are to
 * run. UpdateDialog has to be called after construction, as the constructor leaves the list empty.
 * Each row carries a pointer to its result, and user changes go through SetRowSelected, which
 * keeps the result's process status, the tick and the count in step. The handlers then call
 * UpdateActionsStatus, which derives the status text and the state of the Execute button from that
 * count. Nothing is executed here: the outcome is the dialog's return code together with the
 * statuses in the report.
 */
#include "size/TRV_SizeActionsPreviewDlg.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "controls/TRV_ToolButton.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeActionsView.h"
#include "status/TRV_StatusLabel.h"

TRV_SizeActionsPreviewDlg::TRV_SizeActionsPreviewDlg(QWidget* parent, TRV_SizeReport* report)
    : QDialog(parent), m_Report(report)
{
    setModal(true);
    setWindowTitle("Disk Space Analysis Actions Preview");
    m_MainLayout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->setFixedHeight(48);
    m_Status->SetStatusString(3, "Select Actions and Press 'Execute'");
    // The fixed height caps the label, so extra window height goes to the list although both have
    // stretch 1.
    m_MainLayout->addWidget(m_Status, 1);
    // Has to come before the next line, since it creates m_View.
    CreateActionsView();
    m_MainLayout->addWidget(m_View, 1);

    auto* line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(14);
    m_MainLayout->addWidget(line);

    m_ButtonLayout = new QHBoxLayout();
    m_Select = new TRV_ToolButton(this, "Select", 66);
    m_Select->SetSmallIcon(":/images/select_16px.png");
    auto* menu = new QMenu(this);
    menu->addAction("Select All Actions", this, &TRV_SizeActionsPreviewDlg::SelectAllActions);
    menu->addAction("Unselect All Actions", this, &TRV_SizeActionsPreviewDlg::UnselectAllActions);
    m_Select->setMenu(menu);
    m_Select->setPopupMode(QToolButton::InstantPopup);
    m_Execute = new TRV_ToolButton(this, "Execute", 76);
    m_Execute->SetSmallIcon(":/images/play_16px.png");
    m_Close = new TRV_ToolButton(this, "Close", 60);
    m_ButtonLayout->addWidget(m_Select);
    m_ButtonLayout->addStretch(1);
    m_ButtonLayout->addWidget(m_Execute);
    m_ButtonLayout->addWidget(m_Close);
    m_MainLayout->addLayout(m_ButtonLayout);
    connect(m_Execute, &QToolButton::clicked, this, &TRV_SizeActionsPreviewDlg::ExecuteActions);
    // Closing does not undo ticks already written to the results, so the caller must go by the
    // dialog's return code before running anything.
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
    resize(486, 240);
    setMinimumSize(486, 240);
    // With the focus here, a Space pressed right after opening closes the dialog and does not
    // execute.
    m_Close->setFocus();
}

TRV_SizeActionsPreviewDlg::~TRV_SizeActionsPreviewDlg() = default;

int TRV_SizeActionsPreviewDlg::CreateActionsView()
{
    m_View = new TRV_SizeActionsView(this, this);
    m_View->setColumnCount(2);
    m_View->setHeaderLabels({"", "Description"});
    m_View->header()->resizeSection(0, 24);
    m_View->header()->resizeSection(1, 220);
    m_View->header()->setSectionsMovable(false);
    m_View->setRootIsDecorated(false);
    m_View->setUniformRowHeights(true);
    // Rows can be reordered by sorting, so a row's position says nothing about its place in the
    // report's list; the stored pointer identifies the result.
    TRV_RowSort::EnableOn(m_View);
    m_View->setItemsExpandable(false);
    m_View->setAllColumnsShowFocus(true);
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_SizeActionsPreviewDlg::ActionClicked);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SizeActionsPreviewDlg::ActionDoubleClicked);
    return 1;
}

int TRV_SizeActionsPreviewDlg::UpdateDialog()
{
    return UpdateActionsView();
}

int TRV_SizeActionsPreviewDlg::UpdateActionsView()
{
    // Removes the old rows and restarts the count, which is rebuilt below from the statuses, so a
    // repeated call does not count a result twice.
    m_View->clear();
    m_SelectedCount = 0;
    QList<QTreeWidgetItem*> rows;
    if (m_Report) {
        for (auto* node = m_Report->GetActionsResultList()->GetHead(); node; node = node->m_Next) {
            TRV_SizeActionResult* result = node->m_Item;
            auto* item = new TRV_SortTreeItem();
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The report's status decides the initial tick; a value other than 1 shows as
            // unticked.
            const bool selected = result->GetProcessStatus() == 1;
            item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
            if (selected)
                ++m_SelectedCount;
            char description[260] = "";
            result->BuildDescription(description, sizeof(description));
            item->setText(1, QString::fromUtf8(description));
            item->setToolTip(1, item->text(1));
            // The pointer is kept as an integer and not owned by the row, so the report and its
            // results must outlive the rows.
            item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(result)));
            rows.append(item);
        }
    }
    TRV_RowSort::AddItems(m_View, rows);
    return UpdateActionsStatus(1);
}

// Shows the count, as in "1 - Action Selected For Execution" or "2 - Actions Selected For
// Execution". With setButtons at 0 the Execute button keeps its state.
int TRV_SizeActionsPreviewDlg::UpdateActionsStatus(int setButtons)
{
    if (m_SelectedCount > 0)
        m_Status->SetStatusStringEx(4, "%ld - Action%s Selected For Execution", static_cast<long>(m_SelectedCount),
                                    m_SelectedCount > 1 ? "s" : "");
    else
        m_Status->SetStatusString(3, "No Actions Selected For Execution");
    if (setButtons)
        m_Execute->setEnabled(m_SelectedCount > 0);
    return 1;
}

// Reads back the pointer stored in column 0 by UpdateActionsView; null for a null item.
TRV_SizeActionResult* TRV_SizeActionsPreviewDlg::ResultOf(QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<TRV_SizeActionResult*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Only a real change between 0 and 1 touches the count. With three rows at 0, 0 and 1, selecting
// all moves it from 1 to 3, and the unsigned count cannot drop below zero because only a row at
// status 1 lowers it. A result with another status is left alone.
int TRV_SizeActionsPreviewDlg::SetRowSelected(QTreeWidgetItem* item, int selected)
{
    TRV_SizeActionResult* result = ResultOf(item);
    if (!result)
        return 0;
    if (selected && result->GetProcessStatus() == 0) {
        result->SetProcessStatus(1);
        ++m_SelectedCount;
    } else if (!selected && result->GetProcessStatus() == 1) {
        result->SetProcessStatus(0);
        --m_SelectedCount;
    } else {
        return 0;
    }
    // Needed when the change came from a menu or a double click, where Qt has not altered the box.
    // It does not raise itemClicked, so ActionClicked is not entered again.
    item->setCheckState(0, selected ? Qt::Checked : Qt::Unchecked);
    return 1;
}

void TRV_SizeActionsPreviewDlg::ExecuteActions()
{
    accept();
}

void TRV_SizeActionsPreviewDlg::ActionClicked(QTreeWidgetItem* item, int column)
{
    // Qt toggles the box before it sends the click, so the check state read below is already the
    // new one. A click beside the box finds box and status equal and changes nothing.
    if (!item || column != 0)
        return;
    SetRowSelected(item, item->checkState(0) == Qt::Checked);
    UpdateActionsStatus(1);
}

void TRV_SizeActionsPreviewDlg::ActionDoubleClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* item = m_View->currentItem();
    if (!item || !item->isSelected())
        return;
    TRV_SizeActionResult* result = ResultOf(item);
    if (!result)
        return;
    // Toggles by the result's status, whichever column was hit.
    SetRowSelected(item, result->GetProcessStatus() == 1 ? 0 : 1);
    UpdateActionsStatus(1);
}

void TRV_SizeActionsPreviewDlg::SelectActions()
{
    // Selected here means highlighted in the view, which is separate from the tick; several rows
    // can be highlighted at once.
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRowSelected(item, 1);
    UpdateActionsStatus(1);
}

void TRV_SizeActionsPreviewDlg::UnselectActions()
{
    for (QTreeWidgetItem* item : m_View->selectedItems())
        SetRowSelected(item, 0);
    UpdateActionsStatus(1);
}

void TRV_SizeActionsPreviewDlg::SelectAllActions()
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row)
        SetRowSelected(m_View->topLevelItem(row), 1);
    UpdateActionsStatus(1);
}

void TRV_SizeActionsPreviewDlg::UnselectAllActions()
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row)
        SetRowSelected(m_View->topLevelItem(row), 0);
    UpdateActionsStatus(1);
}

int TRV_SizeActionsPreviewDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QTreeWidgetItem* item = m_View->currentItem();
    // Ctrl+click can leave the current row without highlight, and then no menu appears.
    if (!event || !item || !item->isSelected())
        return 0;
    QMenu menu(this);
    menu.addAction("Select Actions", this, &TRV_SizeActionsPreviewDlg::SelectActions);
    menu.addAction("Unselect Actions", this, &TRV_SizeActionsPreviewDlg::UnselectActions);
    // Blocks until the menu closes; the chosen slot has run by the time it returns.
    menu.exec(event->globalPos());
    return 1;
}
