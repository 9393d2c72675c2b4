// The permissions window of the properties window: the access entries of one
// file or directory (mode, account, operations, inheritance), as the
// platform reads them from the POSIX ACL or the mode bits. It only shows
// them; the entries stay the caller's. GUI thread only.
#pragma once

#include <QDialog>

#include <vector>

#include "core/TRV_Object.h"
#include "fs/TRV_Acl.h"

class QTreeWidget;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_DaclDlg : public QDialog, public TRV_Object {
public:
    TRV_DaclDlg(QWidget* parent, const char* title);

    int FillDialog(const char* path, const std::vector<tagTRV_ACL_ENTRY>* entries, int isDirectory);

    QTreeWidget* GetList() const { return m_List; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }

private:
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_List;
    TRV_ToolButton* m_Close;
};
