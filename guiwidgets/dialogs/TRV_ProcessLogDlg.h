// The "Error Log" of one operation: the entries of a process log (not owned)
// with their date, time, description and name, saved as a text file. The
// list is rebuilt from the log on every refresh. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QTreeWidget;
class QVBoxLayout;
class TRV_ProcessLog;
class TRV_ToolButton;

class TRV_ProcessLogDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ProcessLogDlg(QWidget* parent, TRV_ProcessLog* log);

    // One row per entry of the log, the last scrolled into view. 1.
    int UpdateLogView();

    QTreeWidget* GetList() const { return m_List; }

public slots:
    void SaveErrorLog();

private:
    QVBoxLayout* m_Layout;
    TRV_ProcessLog* m_Log;
    QTreeWidget* m_List;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Close;
};
