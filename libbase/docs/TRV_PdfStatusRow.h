// One line of a TRV_PdfStatusFrame: name and value pairs side by side, one
// pair per column of the frame. Owned by its frame, filled by the writer
// between TRV_PdfStatusFrame::AddRow and Close.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

struct tagTRV_PDF_STATUS_FIELD {
    std::string Name;
    std::string Value;
};

class TRV_PdfStatusRow : public TRV_Object {
public:
    TRV_PdfStatusRow();

    // Appends a pair; field (may be null) receives it for later changes of
    // its value before the frame is closed. 1, or 0 for a null name.
    int AddField(const char* name, const char* value, tagTRV_PDF_STATUS_FIELD** field = nullptr);

    size_t GetFieldCount() const { return m_Fields.size(); }
    const tagTRV_PDF_STATUS_FIELD* GetField(size_t index) const;

private:
    std::vector<std::unique_ptr<tagTRV_PDF_STATUS_FIELD>> m_Fields;
};
