// TRV_ChangeDocument: what the change report writers (HTML, text, CSV, XML,
// PDF, XLSX) read of a change report, so that one set of writers serves the
// disk-usage change report and the classification change report: the
// title, the "Results" summary fields, the change rows (description, change
// and percent texts and the status level of the row's marker) and the
// document's own layout choices. Implemented by the reports; read on the
// thread that saves the report.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "settings/actions/TRV_ReportAction.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// One change as every document shows it.
struct tagTRV_CHANGE_ROW {
    std::string Description;
    std::string Change;
    std::string Percent;
    uint32_t RepStatus = 3;  // 3 blue, 4 yellow, 5 red
};

// The layout choices of one kind of change report.
struct tagTRV_CHANGE_DOC_STYLE {
    const char* HtmlCaption;    // caption of the HTML change table, printf with the change count (PRIu32)
    uint32_t HtmlWidth;         // width of the HTML change table in pixels
    const char* HtmlColumns;    // the header row of the HTML change table
    int HtmlRowClasses;         // 1: alternate rows carry " class='er'"
    int CsvPeriods;             // 1: summary values and descriptions have ',' written as '.'
    const char* PdfSubject;     // subject of the PDF document
    uint32_t PdfLayout;         // layout argument of the PDF document's Init
    uint32_t PdfPropertyWidth;  // widths of the PDF summary table's two columns
    uint32_t PdfValueWidth;
};

// No limit on the change rows.
constexpr uint32_t TRV_CHANGE_ALL_ROWS = 0xFFFFFFFF;

class TRV_ChangeDocument {
public:
    virtual ~TRV_ChangeDocument() = default;

    virtual const char* GetReportTitle() const = 0;
    virtual TRV_ConfigObj* GetResults() = 0;
    virtual uint32_t GetChangeCount() const = 0;
    // The first maxRows changes in list order.
    virtual std::vector<tagTRV_CHANGE_ROW> BuildChangeRows(uint32_t maxRows) const = 0;
    virtual const tagTRV_CHANGE_DOC_STYLE& GetDocStyle() const = 0;
};

// The document written by one writer class, made with the three
// configuration objects.
template <typename Writer>
int TRV_WriteChangeDocument(TRV_ChangeDocument* document, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                            TRV_ConfigObj* params, const char* fileName)
{
    return Writer(config, userConfig, params).SaveReport(document, fileName);
}

// Saves the document through the writer of the format (HTML, text, CSV,
// XML, PDF, XLSX); another format logs "<reportClass>::SaveReport:
// unsupported report format" and gives 0.
template <typename Html, typename Text, typename Csv, typename Xml, typename Pdf, typename Excel>
int TRV_SaveChangeDocument(TRV_ChangeDocument* document, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                           TRV_ConfigObj* params, uint32_t format, const char* fileName, const char* reportClass)
{
    using Row = TRV_HbkFormatWriter<TRV_ChangeDocument, TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*,
                                    const char*>;
    static const Row kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, &TRV_WriteChangeDocument<Html>},
        {TRV_REPORT_FORMAT_TEXT, &TRV_WriteChangeDocument<Text>},
        {TRV_REPORT_FORMAT_CSV, &TRV_WriteChangeDocument<Csv>},
        {TRV_REPORT_FORMAT_XML, &TRV_WriteChangeDocument<Xml>},
        {TRV_REPORT_FORMAT_PDF, &TRV_WriteChangeDocument<Pdf>},
        {TRV_REPORT_FORMAT_XLSX, &TRV_WriteChangeDocument<Excel>},
    };
    const int saved = TRV_HbkRunFormatWriter(kWriters, format, document, config, userConfig, params, fileName);
    if (saved < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveReport: unsupported report format - %" PRIu32, reportClass, format);
        return 0;
    }
    return saved;
}
