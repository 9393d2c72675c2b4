/*
 * Builds a one-sheet Excel workbook from a change document. SaveReport creates the workbook and
 * its cell formats, adds the sheet with its header, sets the column widths and then has the
 * summary and the change list written below each other. The two parts share m_Sheet, m_Formats and
 * m_Row, where m_Row is the next free row: each part starts there and moves it on. The file is
 * finished only by a successful Close after all parts are written.
 */
#include "reportdocs/TRV_SizeChangeReportExcel.h"

#include <cinttypes>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_XlsWorkbook.h"
#include "docs/TRV_XlsWorksheet.h"
#include "engine/TRV_ReportExportFrame.h"
#include "reportdocs/TRV_ChangeDocument.h"
#include "text/TRV_String.h"

TRV_SizeChangeReportExcel::TRV_SizeChangeReportExcel(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                     TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    // Construction only stores the pointers, so there is nothing that could fail. The workbook is
    // made inside SaveReport.
    SetObjectValid(1);
}

int TRV_SizeChangeReportExcel::InitFormats(TRV_XlsWorkbook* workbook, tagTRV_XLS_REPORT_FORMATS* formats)
{
    // Gives 0 for a missing workbook or format set, which SaveReport treats like a failure to
    // create the formats.
    return workbook && formats ? workbook->AddReportFormats(formats) : 0;
}

int TRV_SizeChangeReportExcel::AddWorksheet(const char* className, TRV_HbkConfig* config, const char* heading,
                                            const char* sheetName, uint16_t headerColumn, TRV_XlsWorkbook* workbook,
                                            tagTRV_XLS_REPORT_FORMATS* formats, TRV_XlsWorksheet** sheet,
                                            uint32_t* row)
{
    // A null workbook and a refused sheet both end in a null pointer here, so the one check below
    // covers both.
    TRV_XlsWorksheet* added = workbook ? workbook->AddWorksheet(sheetName) : nullptr;
    if (!added) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::AddWorksheet: cannot add worksheet - %s", className, sheetName);
        return 0;
    }
    // The caller's sheet pointer is set only after the header is written. On failure it keeps its
    // earlier value and must not be used.
    if (!TRV_ReportExportFrame::WriteSheetHeader(added, formats, config, heading, headerColumn, row))
        return 0;
    *sheet = added;
    return 1;
}

int TRV_SizeChangeReportExcel::SaveReport(TRV_ChangeDocument* report, const char* fileName)
{
    // A null report and a null or empty file name are refused without a message, before any
    // workbook is created.
    if (!report || !fileName || !*fileName)
        return 0;
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    if (!workbook.Create(fileName, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "%s::SaveReport: cannot create Excel workbook file (ERR:%" PRIu32 ") - %s", ClassName(),
                   error, fileName);
        return 0;
    }
    const char* title = report->GetReportTitle();
    tagTRV_XLS_REPORT_FORMATS formats{};
    // The formats have to exist before the sheet is added, because the sheet header is already
    // written with them. Without a configuration the product name is passed as an empty string.
    if (!workbook.SetProperties(title, title, m_Config ? m_Config->GetProductName() : "", "File Classification",
                                "File Classification, Disk Space Analysis") ||
        !InitFormats(&workbook, &formats)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: cannot create cell formats - %s", ClassName(), fileName);
        return 0;  // the workbook is discarded: nothing reaches the target
    }
    // Points to a local of this call, as m_Sheet points into the local workbook. The Add methods
    // can therefore run only from within SaveReport.
    m_Formats = &formats;
    if (!AddWorksheet(ClassName(), m_Config, title, "Change Report", 2, &workbook, &formats, &m_Sheet,
                      &m_Row))
        return 0;
    // Column 0 is a narrow margin that the summary and the list leave empty. Column 1 holds names
    // and descriptions, column 2 values and changes, column 3 percents.
    m_Sheet->SetColumn(0, 0, 3);
    m_Sheet->SetColumn(1, 1, 60);
    m_Sheet->SetColumn(2, 3, 20);
    if (!DoSaveReport(report))
        return 0;  // the workbook is discarded: an incomplete one never replaces the target
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "%s::SaveReport: cannot close Excel workbook file (ERR:%" PRIu32 ") - %s", ClassName(),
                   error, fileName);
        return 0;
    }
    return 1;
}

int TRV_SizeChangeReportExcel::DoSaveReport(TRV_ChangeDocument* report)
{
    return AddSummary(report->GetReportTitle(), report->GetResults()) && AddChangeList(report) ? 1 : 0;
}

int TRV_SizeChangeReportExcel::AddSummary(const char* title, TRV_ConfigObj* results)
{
    // The heading goes to row r, the column titles to r + 2 and the fields from r + 3 on. With r =
    // 5 and three fields, the heading is in row 5, the titles in row 7 and the fields in rows 8 to
    // 10.
    const uint32_t r = m_Row;
    if (!m_Sheet->WriteString(r, 1, title, m_Formats->Heading) ||
        !m_Sheet->WriteString(r + 2, 1, "Status", m_Formats->ColumnTitle) ||
        !m_Sheet->WriteString(r + 2, 2, "Value", m_Formats->ColumnTitle))
        return 0;
    m_Row = r + 3;
    const uint32_t count = results ? results->GetFieldCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        // The last index gets the format that ends the table: with three fields, indexes 0 and 1
        // use Text and index 2 uses TextLast.
        TRV_XlsFormat* format = i + 1 == count ? m_Formats->TextLast : m_Formats->Text;
        if (!m_Sheet->WriteString(m_Row, 1, field->GetName(), format) ||
            !m_Sheet->WriteString(m_Row, 2, field->GetValue(), format))
            return 0;
        ++m_Row;
    }
    // Leaves one empty row before the change list. In the example with r = 5, m_Row goes from 11
    // to 12.
    ++m_Row;
    return 1;
}

int TRV_SizeChangeReportExcel::AddChangeList(TRV_ChangeDocument* report)
{
    const uint32_t r = m_Row;
    const std::string caption = TRV_FormatString("%" PRIu32 " Changes Detected", report->GetChangeCount());
    if (!m_Sheet->WriteString(r, 1, caption.c_str(), m_Formats->Heading) ||
        !m_Sheet->WriteString(r + 2, 1, "Description", m_Formats->ColumnTitle) ||
        !m_Sheet->WriteString(r + 2, 2, "Change", m_Formats->ColumnTitle) ||
        !m_Sheet->WriteString(r + 2, 3, "Percent", m_Formats->ColumnTitle))
        return 0;
    m_Row = r + 3;
    // The rows are kept in a vector because the loop needs their number to know which one is last.
    const std::vector<tagTRV_CHANGE_ROW> rows = report->BuildChangeRows(TRV_CHANGE_ALL_ROWS);
    for (size_t i = 0; i < rows.size(); ++i) {
        const tagTRV_CHANGE_ROW& texts = rows[i];
        TRV_XlsFormat* format = i + 1 < rows.size() ? m_Formats->Text : m_Formats->TextLast;
        // m_Row moves on only after all three cells are written, so the cells of one change share
        // a row.
        if (!m_Sheet->WriteString(m_Row, 1, texts.Description.c_str(), format) ||
            !m_Sheet->WriteString(m_Row, 2, texts.Change.c_str(), format) ||
            !m_Sheet->WriteString(m_Row, 3, texts.Percent.c_str(), format))
            return 0;
        ++m_Row;
    }
    return 1;
}
