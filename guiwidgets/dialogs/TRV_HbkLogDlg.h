// The message console: the program's message log (not owned) listed with a
// level filter ("Show Errors", "Show Messages", "Show All"), saved as a text
// file and cleared. The list is rebuilt from the log on every refresh. The
// caller constructs it, may resize it, calls exec() and destroys it. GUI
// thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QComboBox;
class QTreeWidget;
class QVBoxLayout;
class TRV_HbkLog;
class TRV_ToolButton;

class TRV_HbkLogDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_HbkLogDlg(QWidget* parent, const char* title, TRV_HbkLog* log, unsigned long threshold);

    // Lists every message at or above the threshold. 1.
    int UpdateLogView();

    int GetThreshold() const { return m_Threshold; }
    QComboBox* GetFilterBox() const { return m_Filter; }
    QTreeWidget* GetList() const { return m_List; }

public slots:
    void ThresholdChanged(int index);
    void ClearAll();
    void SaveTextReport();

private:
    int m_Threshold;
    QVBoxLayout* m_Layout;
    QComboBox* m_Filter;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Clear;
    TRV_ToolButton* m_Close;
    QTreeWidget* m_List;
    TRV_HbkLog* m_Log;
};
