// TRV_DupReportInfoDlg: the properties of one duplicates report - its
// command name and status, six counters (dirs, files, space; duplicate
// sets, files, space) and a list of properties (inputs, report id, times,
// performance, processed and excluded files, host, user, errors). It reads
// the report once in FillDialog and changes nothing. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QGridLayout;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_DataLabelEx;
class TRV_DupReport;
class TRV_StatusLabel;

class TRV_DupReportInfoDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_DupReportInfoDlg(QWidget* parent, const char* title);

    int FillDialog(TRV_DupReport* report);
    // One property row; the value is shown as given (a "%" stays a "%").
    int AddProperty(const char* icon, const char* property, const QString& value);

    QTreeWidget* GetPropertyTree() const { return m_Tree; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_DataLabelEx* GetCounter(int index) const { return index >= 0 && index < 6 ? m_Counters[index] : nullptr; }

public slots:
    void PropertyClicked(QTreeWidgetItem* item, int column);

private:
    QVBoxLayout* m_Layout;
    QGridLayout* m_Grid;
    TRV_StatusLabel* m_Status;
    TRV_DataLabelEx* m_Counters[6] = {};
    QTreeWidget* m_Tree = nullptr;
};
