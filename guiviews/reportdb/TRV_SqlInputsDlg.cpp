/*
 * Feeds the selection dialog with the disks and directories of an analysed report list, handing
 * out pointers to the Selected flags inside the list's own entries, so that a choice written
 * through them changes the list itself, which must outlive the dialog.
 */
#include "reportdb/TRV_SqlInputsDlg.h"

#include "reportstore/TRV_SqlReportListEx.h"

const tagTRV_SQL_SELECTION_TEXTS& TRV_SqlInputsDlg::Texts()
{
    static const tagTRV_SQL_SELECTION_TEXTS texts = {
        "Select Disks and Directories to Analyze", "Disks and Directories", ":/images/folder_16px.png",
        "At least one disk or directory should be selected.", "Select Item", "Unselect Item", "Select All Items",
        "Unselect All Items"};
    return texts;
}

TRV_SqlInputsDlg::TRV_SqlInputsDlg(QWidget* parent, TRV_SqlReportListEx* list)
    : TRV_SqlSelectionDlg(parent, list, Texts())
{
}

std::vector<TRV_SqlSelectionDlg::Entry> TRV_SqlInputsDlg::Entries() const
{
    std::vector<Entry> entries;
    for (auto* node = m_List->GetInputList()->GetHead(); node; node = node->m_Next)
        entries.push_back({node->m_Id, &node->m_Item->Selected, node->m_Item->Description, node->m_Item->Reports});
    return entries;
}

uint32_t* TRV_SqlInputsDlg::FindSelected(uint32_t id) const
{
    // TRV_NO_ID is ruled out before the lookup, and null tells the caller that no entry has this
    // id.
    auto* node = id == TRV_NO_ID ? nullptr : m_List->GetInputList()->GetListItem(id);
    return node ? &node->m_Item->Selected : nullptr;
}

uint32_t TRV_SqlInputsDlg::SelectedCount() const
{
    return m_List->GetSelectedInputs();
}
