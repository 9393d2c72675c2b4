#include "statistics/TRV_HbkInputsDlg.h"

#include "reportstore/TRV_HbkReportView.h"

const tagTRV_SQL_SELECTION_TEXTS& TRV_HbkInputsDlg::Texts()
{
    static const tagTRV_SQL_SELECTION_TEXTS texts = {
        "Select Disks and Directories to Analyze", "Disks and Directories", ":/images/folder_16px.png",
        "At least one disk or directory should be selected.", "Select Item", "Unselect Item", "Select All Items",
        "Unselect All Items"};
    return texts;
}

// The base keeps no report list of the database browser here: the entries
// come from the view's own list.
TRV_HbkInputsDlg::TRV_HbkInputsDlg(QWidget* parent, TRV_List<tagTRV_HBK_INPUT_INFO*>* inputs)
    : TRV_SqlSelectionDlg(parent, nullptr, Texts()), m_Inputs(inputs)
{
}

// The flag is an int32_t; the selection base works on its unsigned twin
// (0 or 1 only).
std::vector<TRV_SqlSelectionDlg::Entry> TRV_HbkInputsDlg::Entries() const
{
    std::vector<Entry> entries;
    for (auto* node = m_Inputs->GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Item->Id, reinterpret_cast<uint32_t*>(&node->m_Item->Selected),
                           node->m_Item->Description, node->m_Item->Reports});
    return entries;
}

uint32_t* TRV_HbkInputsDlg::FindSelected(uint32_t id) const
{
    for (auto* node = m_Inputs->GetHead(); node; node = node->m_Next)
        if (node->m_Item->Id == id)
            return reinterpret_cast<uint32_t*>(&node->m_Item->Selected);
    return nullptr;
}

uint32_t TRV_HbkInputsDlg::SelectedCount() const
{
    uint32_t count = 0;
    for (auto* node = m_Inputs->GetHead(); node; node = node->m_Next)
        count += node->m_Item->Selected ? 1 : 0;
    return count;
}
