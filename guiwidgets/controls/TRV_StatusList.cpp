/*
 * Shows the fields of a configuration object as rows of icon, name and value. Each update rebuilds
 * the list from nothing, so a null object simply leaves it empty.
 */
#include "controls/TRV_StatusList.h"

#include <QIcon>

#include "common/TRV_GuiStyle.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_HbkStatusList.h"

TRV_StatusList::TRV_StatusList(QWidget* parent, unsigned long nameWidth, int autoWidth)
    : QTreeWidget(parent), m_AutoWidth(autoWidth)
{
    TRV_HbkStatusList::SetupStatusColumns(this);
    setColumnWidth(0, 24);
    setColumnWidth(1, static_cast<int>(nameWidth));
    setColumnWidth(2, 20);
}

int TRV_StatusList::UpdateStatusList(TRV_ConfigObj* object)
{
    clear();
    if (!object)
        return 1;
    QIcon icon(":/images/file_attr_16px.png");
    for (uint32_t i = 0; i < object->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched is skipped and the rest still listed, unlike
        // TRV_HbkStatusList::Init, which stops at the first failure.
        if (!object->GetFieldByIndex(i, &field) || !field)
            continue;
        QTreeWidgetItem* item = new QTreeWidgetItem(this);
        item->setIcon(0, icon);
        item->setText(1, QString::fromUtf8(field->GetName() ? field->GetName() : ""));
        item->setText(2, QString::fromUtf8(field->GetValue() ? field->GetValue() : ""));
    }
    return 1;
}

void TRV_StatusList::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Overrides the width given to the constructor on every resize: a list 334 pixels wide gets a
    // name column of (334 - 34) / 2 = 150.
    if (m_AutoWidth)
        setColumnWidth(1, (width() - 34) / 2);
}
