/*
 * Feeds the selection dialog with the labels of an analysed report list, handing out pointers to
 * the Selected flags inside the list's own entries, so that a choice is stored in the list with no
 * copying back.
 */
#include "reportdb/TRV_SqlLabelsDlg.h"

#include "reportstore/TRV_SqlReportListEx.h"

const tagTRV_SQL_SELECTION_TEXTS& TRV_SqlLabelsDlg::Texts()
{
    static const tagTRV_SQL_SELECTION_TEXTS texts = {
        "Select Report Labels to Analyze", "Report Labels", ":/images/filter_all_16px.png",
        "At least one report label should be selected.", "Select Label", "Unselect Label", "Select All Labels",
        "Unselect All Labels"};
    return texts;
}

TRV_SqlLabelsDlg::TRV_SqlLabelsDlg(QWidget* parent, TRV_SqlReportListEx* list)
    : TRV_SqlSelectionDlg(parent, list, Texts())
{
}

std::vector<TRV_SqlSelectionDlg::Entry> TRV_SqlLabelsDlg::Entries() const
{
    std::vector<Entry> entries;
    for (auto* node = m_List->GetLabelList()->GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Id, &node->m_Item->Selected, node->m_Item->Value, node->m_Item->Reports});
    return entries;
}

uint32_t* TRV_SqlLabelsDlg::FindSelected(uint32_t id) const
{
    // TRV_NO_ID never reaches the lookup; it gives null, just as an id without a node does.
    auto* node = id == TRV_NO_ID ? nullptr : m_List->GetLabelList()->GetListItem(id);
    return node ? &node->m_Item->Selected : nullptr;
}

uint32_t TRV_SqlLabelsDlg::SelectedCount() const
{
    return m_List->GetSelectedLabels();
}
