// "Select Disks and Directories to Analyze" of the host and user statistics
// windows: the selection dialog (see TRV_SqlSelectionDlg) over the Inputs
// list of a downloaded report view, each row an input description with its
// number of reports. The check boxes edit the entries' Selected flags in
// place; the caller counts them after the dialog closes. The list is not
// owned. GUI thread only.
#pragma once

#include "containers/TRV_List.h"
#include "reportdb/TRV_SqlSelectionDlg.h"

struct tagTRV_HBK_INPUT_INFO;

class TRV_HbkInputsDlg : public TRV_SqlSelectionDlg {
    Q_OBJECT
public:
    TRV_HbkInputsDlg(QWidget* parent, TRV_List<tagTRV_HBK_INPUT_INFO*>* inputs);

    static const tagTRV_SQL_SELECTION_TEXTS& Texts();

protected:
    std::vector<Entry> Entries() const override;
    uint32_t* FindSelected(uint32_t id) const override;
    uint32_t SelectedCount() const override;

private:
    TRV_List<tagTRV_HBK_INPUT_INFO*>* m_Inputs;
};
