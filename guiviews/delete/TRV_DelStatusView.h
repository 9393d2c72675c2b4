// TRV_DelStatusView: the list of a delete run's facts in the file delete
// report window - an icon, the fact's label and its value per row. Owned by
// the window; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_DelReportDlg;

class TRV_DelStatusView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_DelStatusView(QWidget* parent, TRV_DelReportDlg* window);
    ~TRV_DelStatusView() override;

    TRV_DelReportDlg* GetWindow() const { return m_Window; }

private:
    TRV_DelReportDlg* m_Window;
};
