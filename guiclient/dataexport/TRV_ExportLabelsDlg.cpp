/*
 * Shows a list of labels as rows and writes each tick and each move straight into that list, so
 * closing has nothing left to apply and nothing here restores the former state. Rows and labels
 * are tied by the node id kept in each row. The ticking commands end in SetSelected, which changes
 * the label and then its check box; the ordering commands end in Move, which changes the list and
 * rebuilds the rows. The constructor leaves the view empty, so FillDialog has to be called to show
 * the labels.
 */
#include "dataexport/TRV_ExportLabelsDlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "config/TRV_ExportLabel.h"
#include "config/TRV_ExportLabels.h"
#include "controls/TRV_ButtonRow.h"
#include "controls/TRV_ToolButton.h"
#include "dataexport/TRV_ExportLabelsView.h"

TRV_ExportLabelsDlg::TRV_ExportLabelsDlg(QWidget* parent, TRV_ExportLabels* labels) : QDialog(parent), m_Labels(labels)
{
    setModal(true);
    setWindowTitle("Select Report Labels");
    auto* layout = new QVBoxLayout(this);
    m_View = new TRV_ExportLabelsView(this, [this](const QPoint& at) { ShowContextMenu(at); });
    m_View->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_View, 1);
    // Several rows can be highlighted for the select and unselect commands; Move still takes just
    // the current row.
    m_View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_View->setIconSize(QSize(16, 16));
    m_View->setColumnCount(3);
    m_View->setHeaderLabels({"", "Report Labels", "Reports"});
    m_View->setColumnWidth(0, 24);
    m_View->setColumnWidth(1, 280);
    m_View->setColumnWidth(2, 60);
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_ExportLabelsDlg::LabelClicked);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_ExportLabelsDlg::LabelSelected);
    layout->addWidget(m_View);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new TRV_ButtonRow(this);
    connect(buttons->Add("Select All", 80, ":/images/select_16px.png"), &QToolButton::clicked, this,
            &TRV_ExportLabelsDlg::SelectAllLabels);
    connect(buttons->Add("Unselect All", 80), &QToolButton::clicked, this, &TRV_ExportLabelsDlg::UnselectAllLabels);
    buttons->addStretch(1);
    connect(buttons->Add("Move Up", 76, ":/images/move_up_16px.png"), &QToolButton::clicked, this,
            &TRV_ExportLabelsDlg::MoveLabelUp);
    connect(buttons->Add("Move Down", 90, ":/images/move_down_16px.png"), &QToolButton::clicked, this,
            &TRV_ExportLabelsDlg::MoveLabelDown);
    buttons->addStretch(1);
    TRV_ToolButton* close = buttons->Add("Close", 60);
    connect(close, &QToolButton::clicked, this, &TRV_ExportLabelsDlg::CloseDialog);
    layout->addLayout(buttons);
    setFixedSize(486, 240);
    close->setFocus();
    SetObjectValid(1);
}

int TRV_ExportLabelsDlg::FillDialog()
{
    return UpdateList();
}

int TRV_ExportLabelsDlg::UpdateList()
{
    // Clearing deletes the row items, so item pointers held from before are dead and the highlight
    // is lost.
    m_View->clear();
    for (auto* node = m_Labels->GetHead(); node; node = node->m_Next) {
        const TRV_ExportLabel* label = node->m_Item;
        auto* item = new QTreeWidgetItem(m_View);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, label->IsSelected() ? Qt::Checked : Qt::Unchecked);
        item->setText(1, QString::fromUtf8(label->GetLabelName()));
        item->setText(2, QString::number(static_cast<long>(label->GetReportCount())));
        // This id is the key by which SetSelected, Move and SelectId find the label or row again.
        item->setData(0, Qt::UserRole, node->m_Id);
    }
    return 1;
}

int TRV_ExportLabelsDlg::SelectLabel(uint32_t labelId)
{
    return m_View->SelectId(labelId);
}

int TRV_ExportLabelsDlg::SetSelected(QTreeWidgetItem* item, int toggle, int selected)
{
    TRV_ExportLabel* label = nullptr;
    // An unknown id leaves both the label and the check box as they were.
    if (!m_Labels->GetLabel(item->data(0, Qt::UserRole).toUInt(), &label))
        return 0;
    // With toggle set, the selected argument is ignored: a ticked label becomes 0 and its box is
    // cleared. The box is then set from the label, so the two agree.
    label->SetSelected(toggle ? (label->IsSelected() ? 0 : 1) : selected);
    item->setCheckState(0, label->IsSelected() ? Qt::Checked : Qt::Unchecked);
    return 1;
}

// Two meanings of selected meet here: onlySelected limits the work to the highlighted rows, while
// selected is the tick to give their labels.
int TRV_ExportLabelsDlg::SetEvery(int onlySelected, int selected)
{
    for (int row = 0; row < m_View->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_View->topLevelItem(row);
        if (onlySelected && !item->isSelected())
            continue;
        // Stops at the first row without a label; rows already handled keep their new state.
        if (!SetSelected(item, 0, selected))
            return 0;
    }
    return 1;
}

void TRV_ExportLabelsDlg::LabelClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* current = m_View->currentItem();
    // The current row need not be highlighted, since a Ctrl+click can take the highlight off it;
    // such a row is not turned over.
    if (current && current->isSelected())
        SetSelected(current, 1, 0);
}

// Reacts to column 0, where the check box is; a click on the name or the report count just moves
// the highlight.
void TRV_ExportLabelsDlg::LabelSelected(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0 || !item->isSelected())
        return;
    // Qt may have turned the check box over on the same click: the label's
    // own state decides what the box shows.
    SetSelected(item, 1, 0);
}

// The first argument picks highlighted rows (1) or every row (0), the second the tick they get.
void TRV_ExportLabelsDlg::SelectLabels() { SetEvery(1, 1); }
void TRV_ExportLabelsDlg::UnselectLabels() { SetEvery(1, 0); }
void TRV_ExportLabelsDlg::SelectAllLabels() { SetEvery(0, 1); }
void TRV_ExportLabelsDlg::UnselectAllLabels() { SetEvery(0, 0); }

void TRV_ExportLabelsDlg::Move(int up)
{
    QTreeWidgetItem* current = m_View->currentItem();
    if (!current || !current->isSelected())
        return;
    // The id is copied out first because UpdateList deletes the item that current points to.
    const uint32_t id = current->data(0, Qt::UserRole).toUInt();
    if (up)
        m_Labels->MoveItemUp(id);
    else
        m_Labels->MoveItemDown(id);
    UpdateList();
    // The rebuilt list has no highlight; finding the row by id puts it back, so pressing the
    // button again moves the same label further.
    SelectLabel(id);
}

void TRV_ExportLabelsDlg::MoveLabelUp() { Move(1); }
void TRV_ExportLabelsDlg::MoveLabelDown() { Move(0); }

int TRV_ExportLabelsDlg::CheckSelection()
{
    // An empty list may close, since there is nothing to tick. With 3 rows and none ticked the
    // message appears and the result is 0. The rows are counted in the view, so a dialog that was
    // never filled passes as empty.
    if (m_View->topLevelItemCount() > 0 && m_Labels->GetSelectedLabels() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "At least one report label should be selected.");
        return 0;
    }
    return 1;
}

void TRV_ExportLabelsDlg::CloseDialog()
{
    if (CheckSelection())
        accept();
}

// Closing the window meets the same check as the Close button; ignoring the event keeps the dialog
// open.
void TRV_ExportLabelsDlg::closeEvent(QCloseEvent* event)
{
    if (CheckSelection())
        event->accept();
    else
        event->ignore();
}

// The position is in screen coordinates, as the view passes it from the mouse event and
// QMenu::exec expects it.
int TRV_ExportLabelsDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/select_16px.png"), "Select Label"), &QAction::triggered, this,
            &TRV_ExportLabelsDlg::SelectLabels);
    connect(menu.addAction("Unselect Label"), &QAction::triggered, this, &TRV_ExportLabelsDlg::UnselectLabels);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/select_16px.png"), "Select All Labels"), &QAction::triggered, this,
            &TRV_ExportLabelsDlg::SelectAllLabels);
    connect(menu.addAction("Unselect All Labels"), &QAction::triggered, this, &TRV_ExportLabelsDlg::UnselectAllLabels);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/move_up_16px.png"), "Move Label Up"), &QAction::triggered, this,
            &TRV_ExportLabelsDlg::MoveLabelUp);
    connect(menu.addAction(QIcon(":/images/move_down_16px.png"), "Move Label Down"), &QAction::triggered, this,
            &TRV_ExportLabelsDlg::MoveLabelDown);
    // This blocks until the menu is closed, so the menu can live on the stack.
    menu.exec(position);
    return 1;
}
