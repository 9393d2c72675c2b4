// The change list of the compare report window: a plain tree widget that
// hands its context-menu event to the window, which builds the menu.
// GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_CmpReportDlg;

class TRV_CmpChangeView : public QTreeWidget {
public:
    TRV_CmpChangeView(QWidget* parent, TRV_CmpReportDlg* window);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_CmpReportDlg* m_Window;
};
