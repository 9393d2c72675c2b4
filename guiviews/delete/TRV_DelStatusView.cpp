#include "delete/TRV_DelStatusView.h"

TRV_DelStatusView::TRV_DelStatusView(QWidget* parent, TRV_DelReportDlg* window) : QTreeWidget(parent), m_Window(window)
{
    // A long path keeps its start and its name.
    setTextElideMode(Qt::ElideMiddle);
}

TRV_DelStatusView::~TRV_DelStatusView() = default;
