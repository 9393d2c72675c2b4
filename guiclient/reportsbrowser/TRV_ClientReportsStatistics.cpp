// "Disk Space Usage Per Host ..." and "Disk Space Usage Per User ...": the
// statistics windows over the listed reports (the selected ones when the
// current row is selected, else every row the list shows).
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "reportsbrowser/TRV_ClientReportsDlg.h"
#include "reportsbrowser/TRV_ClientReportsView.h"
#include "statistics/TRV_HbkHostsDlg.h"
#include "statistics/TRV_HbkUsersDlg.h"

namespace {

// The "Reports" object of the statistics windows: one field per report,
// named by its id in decimal, holding the id.
void BuildReportList(TRV_ClientReportsView* view, TRV_ConfigObj* reports)
{
    const int selectedOnly = view->SelectedCurrent() ? 1 : 0;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = view->topLevelItem(row);
        if (selectedOnly && !item->isSelected())
            continue;
        const uint32_t id = TRV_ClientReportsView::RowId(item);
        reports->AddField(std::to_string(id).c_str(), id, 1);
    }
}

}  // namespace

void TRV_ClientReportsDlg::AnalyzeHosts()
{
    TRV_ConfigObj reports("Reports", nullptr);
    BuildReportList(m_View, &reports);
    TRV_HbkHostsDlg dialog(this, m_Config, m_UserConfig, m_Server, &reports);
    if (dialog.FillDialog())
        dialog.exec();
}

void TRV_ClientReportsDlg::AnalyzeUsers()
{
    TRV_ConfigObj reports("Reports", nullptr);
    BuildReportList(m_View, &reports);
    TRV_HbkUsersDlg dialog(this, m_Config, m_UserConfig, m_Server, &reports);
    if (dialog.FillDialog())
        dialog.exec();
}
