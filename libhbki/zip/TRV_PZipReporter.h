// TRV_PZipReporter: writes one compression preview report (TRV_PZipReport)
// on its own thread as an HTML, text, CSV, XML, PDF or XLSX document, or
// as its native report file; the HTML, text, CSV and XML documents may go
// into a ZIP archive holding one member named after the output. Its owner
// (the report's Export, the utility, a results window) starts it and
// polls, or waits; the report and the category table are borrowed and
// must not change while it runs.
//
// Formats: 0 HTML, 1 text, 2 CSV, 3 native report file, 5 XML, 6 PDF, 16
// XLSX; any other fails ("TRV_PZipReporter::DoProcess: invalid report
// format - N"). Mode 5 is the long layout (creation, modification and last
// access times), any other the short one (modification time). Rows: the
// entries whose path is not empty and, with the filter active, that passed
// the display filter; at most MaxResult of them (MaxResult 0 writes none),
// an XLSX sheet visits at most 100000. A stop ends the job canceled (17)
// and leaves no document. Every output is written through a temporary file
// beside its name, so a failed or stopped job leaves an older file of that
// name as it was. Texts from the report are escaped for HTML and XML, and
// CSV fields are quoted where they need it.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/TRV_HbkReporterJob.h"
#include "zip/TRV_PZipReport.h"

class TRV_ExportCategories;
class TRV_ExportSink;

// The rows an XLSX sheet visits at most.
constexpr uint32_t TRV_PZIP_XLS_ROW_CAP = 100000;
// The categories a document shows without the filter, at most.
constexpr uint32_t TRV_PZIP_EXPORT_CATEGORIES = 20;
constexpr const char* TRV_PZIP_RESULTS_CAPTION = "Compression Preview Results";

class TRV_PZipReporter : public TRV_HbkReporterJob<TRV_PZipReporter, TRV_PZipReport> {
    using Base = TRV_HbkReporterJob<TRV_PZipReporter, TRV_PZipReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Export In Progress, Please Wait ...",
        "TRV_PZipReporter::StartExport",
        "TRV_PZipReporter::StartProcess",
        "TRV_PZipReporter::StartExport: export manager is already running.",
        "TRV_PZipReporter::StartExport: export manager is already running.",
        "TRV_PZipReporter::StartExport: cannot start process thread",
        "TRV_PZipReporter::StartExport: cannot start process thread",
        "TRV_PZipReporter::DoProcess: invalid report mode - %" PRIu32,
        "TRV_PZipReporter::DoProcessSql: SQL manager is not set",
        TRV_REPORT_TYPE_COMPRESSION_PREVIEW,
        0,
        0,
    };

    TRV_PZipReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_PZipReporter() override { StopAll(); }
    TRV_PZipReporter(const TRV_PZipReporter&) = delete;
    TRV_PZipReporter& operator=(const TRV_PZipReporter&) = delete;

    using Base::SetReportMode;

    uint32_t GetMaxResult() const { return m_MaxResult; }
    void SetMaxResult(uint32_t count) { m_MaxResult = count; }
    uint32_t GetDateFormat() const { return m_DateFormat; }
    void SetDateFormat(uint32_t format) { m_DateFormat = format; }
    const char* GetDateDelimiter() const { return m_DateDelimiter.c_str(); }
    void SetDateDelimiter(const char* delimiter) { m_DateDelimiter = delimiter ? delimiter : ""; }

    // ---- what the writers share
    // 1 for the long layout (mode 5).
    int IsLongLayout() const { return m_ReportMode == 5; }
    // Walks the report's entries from the head and calls row for each one
    // to write (the entry, its number among the written rows, 1 when it is
    // the last entry of the report), keeping the progress; visitCap ends
    // the walk after that many entries visited. 0 when row fails or a stop
    // was asked for.
    using Row = std::function<int(const tagTRV_PZIP_FILE* entry, uint32_t written, int last)>;
    int ForEachResult(uint32_t visitCap, const Row& row);
    // The date (in the date format) and "HH:MM:SS" of an absolute time.
    std::string DateTimeText(uint64_t time) const;
    // The categories to show, gathered and chosen; null without categories
    // or when they cannot be gathered (the section is then left out).
    std::unique_ptr<TRV_ExportCategories> GatherCategories(const char* allocMessage);
    // The category choice and its caption: every category with all; the
    // selected ones with the filter active; else the first 20 ("Top ").
    int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                    char* caption, uint32_t captionLength, int all);
    // A line document into the file or, with Compress, into a ZIP archive
    // holding one member; utf8Header puts the byte-order mark first when
    // the user's option asks for it.
    int WriteLines(TRV_ExportSink* sink, const char* className, int utf8Header, const std::function<int()>& body);

protected:
    // Chooses the writer by the format.
    int DoProcess();

private:
    uint32_t m_MaxResult = TRV_INFINITE;
    uint32_t m_DateFormat = 0;
    std::string m_DateDelimiter = "-";
};
