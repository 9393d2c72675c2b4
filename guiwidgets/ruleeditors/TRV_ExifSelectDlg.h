// The EXIF tags the user configuration knows (hexadecimal ID and name). In
// select mode (0) the user picks one tag for an EXIF rule; in any other mode
// the user adds, renames and deletes tags of the configuration's list, which
// changes at once, field by field. GUI thread only; modal.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QTreeWidget;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_ExifSelectDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ExifSelectDlg(QWidget* parent, TRV_HbkConfigUser* config, int mode);
    TRV_ExifSelectDlg(const TRV_ExifSelectDlg&) = delete;
    TRV_ExifSelectDlg& operator=(const TRV_ExifSelectDlg&) = delete;

    // The selected row's ID and name (UTF-8, cut to size - 1 bytes and
    // terminated): 1; 0, writing nothing, without a selected row.
    int GetData(unsigned long* id, char* name, unsigned long size) const;

    QTreeWidget* GetTagView() const { return m_View; }

public slots:
    void AddTag();
    void EditTag();
    void DeleteTag();
    void ItemClicked(QTreeWidgetItem* item, int column);
    void Accept();

protected:
    int UpdateTagList();
    int AddTag(unsigned long id, const char* name);

private:
    QTreeWidgetItem* SelectedRow() const;
    TRV_ConfigObj* Tags() const;

    TRV_HbkConfigUser* m_Config;
    int m_Mode;
    int m_Width = 400;
    int m_Height = 206;
    QTreeWidget* m_View = nullptr;
    TRV_ToolButton* m_Add = nullptr;
    TRV_ToolButton* m_Edit = nullptr;
    TRV_ToolButton* m_Delete = nullptr;
    TRV_ToolButton* m_Ok = nullptr;
    TRV_ToolButton* m_Cancel = nullptr;
};
