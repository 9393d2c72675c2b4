/*
 * Builds the list and button row once in the constructor, then moves action pointers in and out of
 * the rows: Fill in the header reaches AddRow for each action, and Selected casts what
 * SelectedItem returns.
 */
#include "opdialogs/TRV_ActionListControls.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

TRV_ActionListControls::TRV_ActionListControls(QWidget* page, QVBoxLayout* layout, const char* header)
{
    m_List = new QTreeWidget(page);
    TRV_GuiSetupList(m_List, 0);
    m_List->setColumnCount(2);
    m_List->setHeaderLabels(QStringList() << "" << QString::fromUtf8(header));
    m_List->setColumnWidth(0, 22);
    m_List->setColumnWidth(1, 120);
    layout->addWidget(m_List, 1);
    m_Row = new QHBoxLayout();
    m_AddButton = new TRV_ToolButton(page, "Add", 60);
    m_AddButton->SetSmallIcon(":/images/add_16px.png");
    m_EditButton = new TRV_ToolButton(page, "Edit", 60);
    m_DeleteButton = new TRV_ToolButton(page, "Delete", 60);
    m_Row->addWidget(m_AddButton);
    m_Row->addWidget(m_EditButton);
    m_Row->addWidget(m_DeleteButton);
    m_Row->addStretch(1);
    layout->addLayout(m_Row);
    m_List->setFocus();
}

void TRV_ActionListControls::AddRow(const char* icon, const char* description, void* action)
{
    auto* item = new QTreeWidgetItem(m_List);
    item->setIcon(0, QIcon(icon));
    // The row only borrows the pointer, so refill the list after deleting an action. It travels as
    // void*, so Selected must name the same class that Fill stored.
    item->setData(0, Qt::UserRole, QVariant::fromValue(action));
    item->setText(1, QString::fromUtf8(description));
    item->setToolTip(1, QString::fromUtf8(description));
}

void* TRV_ActionListControls::SelectedItem() const
{
    QTreeWidgetItem* item = m_List->currentItem();
    // A row can stay current after it is deselected, so both states are checked.
    if (!item || !item->isSelected())
        return nullptr;
    return item->data(0, Qt::UserRole).value<void*>();
}
