/*
 * Keeps a chooser's whole state in the tree items, with no list beside them: AddCheckRow stores
 * the value and check state in column 0, UpdateSelection and ToggleCurrent change the state, and
 * CheckedValues reads both back. LayOutChooser builds the dialog around the tree. FindButton pairs
 * buttons with rows by index, so it needs the same table and count that LayOutChooser was given.
 */
#include "summary/TRV_ChartCheckTree.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QVBoxLayout>

#include <cstring>

#include "controls/TRV_ToolButton.h"
#include "results/TRV_ResultDlgFrame.h"
#include "status/TRV_StatusLabel.h"

TRV_ChartCheckTree::TRV_ChartCheckTree(QWidget* parent, const QStringList& headers, std::initializer_list<int> widths)
    : QTreeWidget(parent)
{
    setColumnCount(static_cast<int>(headers.size()));
    setHeaderLabels(headers);
    int column = 0;
    for (int width : widths)
        header()->resizeSection(column++, width);
    header()->setSectionsMovable(false);
    setIconSize(QSize(16, 16));
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setStyleSheet(TRV_ResultDlgFrame::ViewStyleSheet());
}

int TRV_ChartCheckTree::AddCheckRow(uint32_t value, int checked, const char* icon, const QStringList& texts)
{
    // Made with the tree as parent, the item is appended at the end, so the order of the calls is
    // also the order of CheckedValues.
    auto* item = new QTreeWidgetItem(this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, value);
    item->setIcon(1, QIcon(icon));
    // Columns 0 and 1 are taken by the check box and the icon.
    int column = 2;
    for (const QString& text : texts)
        item->setText(column++, text);
    return 1;
}

int TRV_ChartCheckTree::UpdateSelection(int allRows, int check)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (allRows || item->isSelected())
            item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    }
    return 1;
}

int TRV_ChartCheckTree::ToggleCurrent(int column)
{
    QTreeWidgetItem* current = currentItem();
    // Qt itself toggles the check box when column 0 is clicked, so that column is left out to keep
    // the two from working against each other.
    if (column == 0 || !current || !current->isSelected())
        return 0;
    current->setCheckState(0, current->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return 1;
}

std::vector<uint32_t> TRV_ChartCheckTree::CheckedValues() const
{
    std::vector<uint32_t> values;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            values.push_back(item->data(0, Qt::UserRole).toUInt());
    }
    return values;
}

int TRV_ChartCheckTree::LayOutChooser(QDialog* dialog, const char* heading, const tagTRV_CHOOSER_BUTTON* rows,
                                      int count, TRV_ToolButton** buttons)
{
    auto* layout = new QVBoxLayout(dialog);
    auto* status = new TRV_StatusLabel(dialog, 13);
    status->setFixedHeight(48);
    status->SetStatusString(3, heading);
    layout->addWidget(status);
    // Adding the tree makes it a child of the dialog, and the stretch of 1 gives it the spare
    // height.
    layout->addWidget(this, 1);
    auto* line = new QFrame(dialog);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setFixedHeight(10);
    layout->addWidget(line);
    auto* row = new QHBoxLayout();
    for (int i = 0; i < count; ++i) {
        // The caller's array must have room for count pointers; the dialog, as parent, owns the
        // buttons.
        buttons[i] = new TRV_ToolButton(dialog, rows[i].Text, rows[i].MinWidth);
        if (rows[i].Icon)
            buttons[i]->SetSmallIcon(rows[i].Icon);
        if (rows[i].StretchBefore)
            row->addStretch(1);
        row->addWidget(buttons[i]);
    }
    layout->addLayout(row);
    // Without the check a count of 0 would index buttons[-1].
    if (count > 0)
        buttons[count - 1]->setFocus();
    return 1;
}

TRV_ToolButton* TRV_ChartCheckTree::FindButton(TRV_ToolButton* const* buttons, const tagTRV_CHOOSER_BUTTON* rows,
                                               int count, const char* text)
{
    // The text must match exactly, case included; of two equal texts the first is found.
    for (int i = 0; i < count; ++i) {
        if (strcmp(rows[i].Text, text) == 0)
            return buttons[i];
    }
    return nullptr;
}
