// A modal dialog listing the properties of a report (or any configuration
// object) as Property/Value rows, copied to the clipboard as text: the
// selected rows when the current row is selected, else all. Callers
// construct it, call FillDialog, then exec(). GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QHBoxLayout;
class QTreeWidget;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ReportInfoDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ReportInfoDlg(QWidget* parent, const char* title, int titleLabel);

    // One row per field, in field order; 0 at the first row that cannot be
    // added, else 1.
    int FillDialog(TRV_ConfigObj* object);

    QTreeWidget* GetList() const { return m_List; }
    TRV_StatusLabel* GetTitleLabel() const { return m_Title; }

public slots:
    void CopyToClipboard();

protected:
    int AddField(const char* property, const char* value);

private:
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_Buttons;
    TRV_StatusLabel* m_Title = nullptr;
    QTreeWidget* m_List;
    TRV_ToolButton* m_Copy;
    TRV_ToolButton* m_Close;
};
