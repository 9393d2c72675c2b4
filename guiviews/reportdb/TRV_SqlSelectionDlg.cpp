/*
 * Runs a check list in which the entries' flags hold the state and the check boxes mirror them.
 * FillDialog builds the rows from Entries; after that clicks, buttons and menu entries go through
 * EntryFlag, which finds the entry by the id stored in its row and writes the flag before the view
 * updates the box. The subclass supplies the entries, the lookup and the count. The Close button
 * and the close event both ask ValidateSelection first.
 */
#include "reportdb/TRV_SqlSelectionDlg.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "reportdb/TRV_SqlTreeView.h"

TRV_SqlSelectionDlg::TRV_SqlSelectionDlg(QWidget* parent, TRV_SqlReportListEx* list,
                                         const tagTRV_SQL_SELECTION_TEXTS& texts)
    : QDialog(parent), m_List(list), m_Texts(texts)
{
    setWindowTitle(texts.Title);
    m_Layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_View = new TRV_SqlTreeView(this, {{"", 24}, {"", 24}, {texts.Column, 280}, {"Reports", 60}}, 1);
    m_View->setIconSize(QSize(16, 16));
    m_View->SetMenuHandler([this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    connect(m_View, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlSelectionDlg::RowClicked);
    connect(m_View, &QTreeWidget::itemClicked, this, &TRV_SqlSelectionDlg::RowSelected);
    m_Layout->addWidget(m_View);
    m_Buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_SelectAll = new TRV_ToolButton(this, "Select All", 80);
    m_SelectAll->SetSmallIcon(":/images/select_16px.png");
    m_UnselectAll = new TRV_ToolButton(this, "Unselect All", 80);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_SelectAll, &QToolButton::clicked, this, &TRV_SqlSelectionDlg::SelectAllRows);
    connect(m_UnselectAll, &QToolButton::clicked, this, &TRV_SqlSelectionDlg::UnselectAllRows);
    connect(m_Close, &QToolButton::clicked, this, &TRV_SqlSelectionDlg::CloseDialog);
    m_Buttons->addWidget(m_SelectAll);
    m_Buttons->addWidget(m_UnselectAll);
    m_Buttons->addStretch(1);
    m_Buttons->addWidget(m_Close);
    m_Layout->addLayout(m_Buttons);
    setFixedSize(440, 222);
    m_Close->setFocus(Qt::OtherFocusReason);
    SetObjectValid(1);
}

// Not part of the constructor, because Entries is pure virtual until the subclass is built.
// Clearing first lets a second call rebuild the rows instead of appending duplicates.
int TRV_SqlSelectionDlg::FillDialog()
{
    m_View->clear();
    for (const Entry& entry : Entries()) {
        auto* item = new QTreeWidgetItem(m_View);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Entries must give a non-null Selected for each entry, as it is read unchecked here.
        TRV_SqlTreeView::SetRowChecked(item, *entry.Selected ? 1 : 0);
        item->setIcon(1, QIcon(m_Texts.Icon));
        item->setText(2, QString::fromUtf8(entry.Text));
        item->setText(3, QString::number(entry.Reports));
        TRV_SqlTreeView::SetRowId(item, entry.Id);
    }
    return 1;
}

int TRV_SqlSelectionDlg::ValidateSelection()
{
    // An empty list passes, since nothing in it could be ticked to satisfy the check.
    if (m_View->topLevelItemCount() == 0 || SelectedCount() != 0)
        return 1;
    TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", m_Texts.Message);
    return 0;
}

// Looks the entry up on each call, so no flag pointer is kept between actions. A negative value
// flips: a flag of 1 called with -1 becomes 0, and 0 is returned. An unknown id gives -1 and
// changes nothing.
TRV_SqlTreeView::Flag TRV_SqlSelectionDlg::EntryFlag() const
{
    return [this](uint32_t id, int value) {
        uint32_t* selected = FindSelected(id);
        if (!selected)
            return -1;
        *selected = value < 0 ? (*selected ? 0 : 1) : static_cast<uint32_t>(value);
        return static_cast<int>(*selected);
    };
}

void TRV_SqlSelectionDlg::Toggle(QTreeWidgetItem* item)
{
    TRV_SqlTreeView::ToggleRow(item, EntryFlag());
}

void TRV_SqlSelectionDlg::RowClicked(QTreeWidgetItem*, int)
{
    if (QTreeWidgetItem* item = m_View->SelectedCurrent())
        Toggle(item);
}

void TRV_SqlSelectionDlg::RowSelected(QTreeWidgetItem* item, int column)
{
    if (item && item->isSelected() && column == 0)
        Toggle(item);
}

void TRV_SqlSelectionDlg::SetRows(int selectedOnly, uint32_t selected)
{
    m_View->SetRows(selectedOnly, static_cast<int>(selected), EntryFlag());
}

void TRV_SqlSelectionDlg::SelectRows()
{
    SetRows(1, 1);
}

void TRV_SqlSelectionDlg::UnselectRows()
{
    SetRows(1, 0);
}

void TRV_SqlSelectionDlg::SelectAllRows()
{
    SetRows(0, 1);
}

void TRV_SqlSelectionDlg::UnselectAllRows()
{
    SetRows(0, 0);
}

void TRV_SqlSelectionDlg::CloseDialog()
{
    if (ValidateSelection())
        accept();
}

void TRV_SqlSelectionDlg::closeEvent(QCloseEvent* event)
{
    if (ValidateSelection())
        event->accept();
    else
        event->ignore();
}

void TRV_SqlSelectionDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The menu passes (selected, all) but SetRows takes selectedOnly first, so all is inverted:
    // the entry for selecting all rows sends (1, 1), which becomes SetRows(0, 1).
    TRV_SqlTreeView::AddCheckEntries(&menu, m_Texts.Select, m_Texts.Unselect, m_Texts.SelectAll, m_Texts.UnselectAll, 0,
                                     [this](int selected, int all) { SetRows(all ? 0 : 1, selected); });
    menu.exec(event->globalPos());
}
