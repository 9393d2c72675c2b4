// The report list of the reports browser: one row per listed report, the
// report id under the user role of column 0. Its context menu is the
// browser's, built anew for every right click. Owned by its dialog; GUI
// thread only.
#pragma once

#include <QTreeWidget>

class TRV_ClientReportsDlg;

class TRV_ClientReportsView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_ClientReportsView(QWidget* parent, TRV_ClientReportsDlg* dialog);

    // The current row when it is also selected, else null.
    QTreeWidgetItem* SelectedCurrent() const;
    // The report id of a row.
    static uint32_t RowId(const QTreeWidgetItem* item);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_ClientReportsDlg* m_Dialog;
};
