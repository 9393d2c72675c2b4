// "Select Report Labels to Analyze": the selection dialog (see
// TRV_SqlSelectionDlg) over the report labels of an analysed report list, each
// row a label with its number of reports.
#pragma once

#include "reportdb/TRV_SqlSelectionDlg.h"

class TRV_SqlLabelsDlg : public TRV_SqlSelectionDlg {
    Q_OBJECT
public:
    TRV_SqlLabelsDlg(QWidget* parent, TRV_SqlReportListEx* list);

    static const tagTRV_SQL_SELECTION_TEXTS& Texts();

protected:
    std::vector<Entry> Entries() const override;
    uint32_t* FindSelected(uint32_t id) const override;
    uint32_t SelectedCount() const override;
};
