/*
 * Holds the name and value pairs of one line in the order added, each allocated singly so that
 * pointers handed out stay valid as more are added.
 */
#include "docs/TRV_PdfStatusRow.h"

TRV_PdfStatusRow::TRV_PdfStatusRow()
{
    SetObjectValid(1);
}

int TRV_PdfStatusRow::AddField(const char* name, const char* value, tagTRV_PDF_STATUS_FIELD** field)
{
    if (!name)
        return 0;
    m_Fields.push_back(std::make_unique<tagTRV_PDF_STATUS_FIELD>(
        tagTRV_PDF_STATUS_FIELD{name, value ? value : ""}));
    if (field)
        *field = m_Fields.back().get();
    return 1;
}

const tagTRV_PDF_STATUS_FIELD* TRV_PdfStatusRow::GetField(size_t index) const
{
    return index < m_Fields.size() ? m_Fields[index].get() : nullptr;
}
