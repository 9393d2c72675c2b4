/*
 * Shows the status lines of an engine manager in two phases. Init throws the old rows away and
 * builds one row per line; Update then rewrites the value texts alone, leaving icons and names as
 * they are. The two are tied by the line index kept in each row, so Update refreshes only what
 * Init has built and gives 1 on an empty list.
 */
#include "controls/TRV_HbkStatusList.h"

#include <QIcon>

#include "common/TRV_GuiStyle.h"
#include "engine/TRV_HbkProcessManager.h"

TRV_HbkStatusList::TRV_HbkStatusList(QWidget* parent, unsigned long nameWidth) : QTreeWidget(parent)
{
    SetupStatusColumns(this);
    setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    setColumnWidth(0, 24);
    setColumnWidth(1, static_cast<int>(nameWidth));
}

// Static and on a plain QTreeWidget, because TRV_StatusList, which calls it too, does not derive
// from this class.
void TRV_HbkStatusList::SetupStatusColumns(QTreeWidget* list)
{
    list->setColumnCount(3);
    list->setHeaderLabels({"", "Status", "Value"});
    TRV_GuiSetupList(list, 0);
    list->setIconSize(QSize(16, 16));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int TRV_HbkStatusList::Init(TRV_HbkProcessManager* manager)
{
    if (!manager)
        return 0;
    uint32_t count = manager->GetStatusCount();
    clear();
    for (uint32_t i = 0; i < count; ++i) {
        char name[TRV_HBK_STATUS_TEXT] = "";
        char value[TRV_HBK_STATUS_TEXT] = "";
        if (!manager->GetStatusInfo(i, name, value))
            return 0;
        const char* icon = manager->GetStatusIcon(i);
        QTreeWidgetItem* item = new QTreeWidgetItem(this);
        item->setIcon(0, QIcon(QString(":/images/%1").arg(QString::fromUtf8(icon ? icon : ""))));
        item->setText(1, QString::fromUtf8(name));
        item->setText(2, QString::fromUtf8(value));
        // Update asks the manager by this index, not by the row's position.
        item->setData(0, Qt::UserRole, static_cast<uint>(i));
    }
    return 1;
}

int TRV_HbkStatusList::Update(TRV_HbkProcessManager* manager)
{
    if (!manager)
        return 0;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        uint32_t index = item->data(0, Qt::UserRole).toUInt();
        char value[TRV_HBK_STATUS_TEXT] = "";
        if (!manager->GetStatusValue(index, value, sizeof(value)))
            return 0;
        item->setText(2, QString::fromUtf8(value));
    }
    return 1;
}
