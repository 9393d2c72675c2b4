// An XLSX workbook written through libxlsxwriter: worksheets, cell formats
// and charts built in memory and written as one file by Close. The file is
// produced under a temporary name in the target's directory and renamed
// over the target only when everything succeeded, so a failed export leaves
// no file (and any older file of that name as it was).
//
// Every call is checked: the first failure (a cell beyond the sheet's
// limits, a refused sheet name, a failed allocation) is kept, makes the
// call give 0, and makes Close fail. Texts are repaired into valid UTF-8 and
// cut to the cell limit with a "…" marker. Owned by one writer, one thread;
// the worksheets, formats and charts it hands out live as long as it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TRV_Object.h"
#include "fs/TRV_ReplaceFile.h"
#include "docs/TRV_XlsChart.h"
#include "docs/TRV_XlsFormat.h"
#include "docs/TRV_XlsWorksheet.h"

// Error of a check made here rather than by libxlsxwriter (a null object,
// a call after Close).
constexpr uint32_t TRV_XLS_ERR_STATE = 0xFFFF;

// The eleven cell formats of the system's report workbooks.
struct tagTRV_XLS_REPORT_FORMATS {
    TRV_XlsFormat* Title;        // font color 0x404040
    TRV_XlsFormat* Heading;      // bold, 0x204060, size 12, single underline
    TRV_XlsFormat* ColumnTitle;  // bold, background 0xE0E0E0, thin border
    TRV_XlsFormat* Text;         // left, thin left and right border
    TRV_XlsFormat* TextLast;     // as Text, plus thin bottom border
    TRV_XlsFormat* Number;       // as Text, "#,##0"
    TRV_XlsFormat* NumberLast;
    TRV_XlsFormat* Decimal;      // as Text, "0.00"
    TRV_XlsFormat* DecimalLast;
    TRV_XlsFormat* Date;         // as Text, "dd/mm/yyyy hh:mm AM/PM"
    TRV_XlsFormat* DateLast;
};

class TRV_XlsWorkbook : public TRV_Object {
public:
    TRV_XlsWorkbook();
    TRV_XlsWorkbook(const TRV_XlsWorkbook&) = delete;
    TRV_XlsWorkbook& operator=(const TRV_XlsWorkbook&) = delete;
    ~TRV_XlsWorkbook() override;  // discards a workbook not closed

    // Starts a workbook for the path. 1, or 0 with an error number when the
    // temporary file cannot be made in the target's directory.
    int Create(const char* path, uint32_t* error);

    // Document properties; a null text is left empty. 1 or 0.
    int SetProperties(const char* title, const char* subject, const char* author, const char* category,
                      const char* keywords);

    // A new cell format to be set up by its Set calls; null on failure.
    TRV_XlsFormat* AddFormat();
    // Makes the eleven report formats. 1 or 0.
    int AddReportFormats(tagTRV_XLS_REPORT_FORMATS* formats);

    // A new worksheet; null when the name is refused (empty, longer than 31
    // characters, one of []:*?/\ or a duplicate) or on failure.
    TRV_XlsWorksheet* AddWorksheet(const char* name);
    // A new pie chart, to be placed with TRV_XlsWorksheet::InsertChart.
    TRV_XlsChart* AddPieChart();

    // Writes the file and renames it over the target. 1, or 0 with an error
    // number: the first failure of an earlier call, or the system's error
    // of the failed write (ENOSPC ...; TRV_ERR_CANNOT_CREATE when the
    // library gives none), or the platform error of the rename. The
    // library's own messages stay off standard error. Nothing is left at
    // the target on failure.
    int Close(uint32_t* error);
    // Drops the workbook without writing anything.
    void Discard();

    // The first failure kept (0: none) and libxlsxwriter's text for it.
    uint32_t GetFirstError() const { return m_FirstError; }
    static const char* GetErrorText(uint32_t error);

    // Internal: records a failed result (non-zero); gives 1 for 0, else 0.
    int Check(uint32_t result);

private:
    // Writes and frees the workbook, the library's messages held back:
    // its result and, on failure, the system's error number.
    std::pair<uint32_t, int> CloseQuietly();

    void* m_Workbook = nullptr;  // lxw_workbook
    std::string m_Path;
    TRV_Replacement m_TempPath;
    uint32_t m_FirstError = 0;
    std::vector<std::unique_ptr<TRV_XlsFormat>> m_Formats;
    std::vector<std::unique_ptr<TRV_XlsWorksheet>> m_Sheets;
    std::vector<std::unique_ptr<TRV_XlsChart>> m_Charts;
};
