// A three-column list (icon, name, value) of the name/value pairs of a
// configuration object. With the auto-width flag the name column takes half
// of the width left beside the icon column. Owned by its parent; GUI thread.
#pragma once

#include <QTreeWidget>

class TRV_ConfigObj;

class TRV_StatusList : public QTreeWidget {
public:
    TRV_StatusList(QWidget* parent, unsigned long nameWidth, int autoWidth);

    // Clears the list and adds one row per field of the object, in field
    // order. 1.
    int UpdateStatusList(TRV_ConfigObj* object);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_AutoWidth;
};
