#include "statistics/TRV_HbkLabelsDlg.h"

#include "reportstore/TRV_HbkReportView.h"

const tagTRV_SQL_SELECTION_TEXTS& TRV_HbkLabelsDlg::Texts()
{
    static const tagTRV_SQL_SELECTION_TEXTS texts = {
        "Select Report Labels to Analyze", "Report Labels", ":/images/profiles_16px.png",
        "At least one report label should be selected.", "Select Label", "Unselect Label", "Select All Labels",
        "Unselect All Labels"};
    return texts;
}

// The base keeps no report list of the database browser here: the entries
// come from the view's own list.
TRV_HbkLabelsDlg::TRV_HbkLabelsDlg(QWidget* parent, TRV_List<tagTRV_HBK_LABEL_INFO*>* labels)
    : TRV_SqlSelectionDlg(parent, nullptr, Texts()), m_Labels(labels)
{
}

// The flag is an int32_t; the selection base works on its unsigned twin
// (0 or 1 only).
std::vector<TRV_SqlSelectionDlg::Entry> TRV_HbkLabelsDlg::Entries() const
{
    std::vector<Entry> entries;
    for (auto* node = m_Labels->GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Item->Id, reinterpret_cast<uint32_t*>(&node->m_Item->Selected),
                           node->m_Item->Value, node->m_Item->Reports});
    return entries;
}

uint32_t* TRV_HbkLabelsDlg::FindSelected(uint32_t id) const
{
    for (auto* node = m_Labels->GetHead(); node; node = node->m_Next)
        if (node->m_Item->Id == id)
            return reinterpret_cast<uint32_t*>(&node->m_Item->Selected);
    return nullptr;
}

uint32_t TRV_HbkLabelsDlg::SelectedCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Labels->GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}
