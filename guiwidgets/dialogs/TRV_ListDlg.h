// A modal dialog picking one name from the field names of a configuration
// object. Callers construct it, call UpdateDialog, optionally SelectItem,
// exec(), then GetData. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_ToolButton;

class TRV_ListDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ListDlg(QWidget* parent, const char* title, const char* icon);

    // One row per field of the object, in field order. 1.
    int UpdateDialog(TRV_ConfigObj* object);
    // Makes the first row named exactly so current and selected. 1.
    int SelectItem(const char* name);
    // The confirmed name, cut to the buffer; 0 when none was confirmed.
    int GetData(char* buffer, unsigned long size);

    QTreeWidget* GetList() const { return m_List; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void Accept();

protected:
    int CreateListView();

private:
    int TakeCurrent();

    char m_Title[260] = "";
    char m_Icon[260] = "";
    char m_Selected[260] = "";
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_Buttons;
    QTreeWidget* m_List = nullptr;
    TRV_ToolButton* m_Select;
    TRV_ToolButton* m_Cancel;
};
