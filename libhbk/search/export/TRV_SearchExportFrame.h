// TRV_SearchExportFrame: what every line-oriented search report writer
// (text, CSV, file list, HTML, XML) shares - which results are written and
// in what order, the count caption, the full path of a result (one
// separator between directory and name), the owner names, the type words,
// the summary block of the text and CSV reports, the UTF-8 header option,
// progress and the stop test. One writer builds one frame over its reporter
// and report for one export, on the reporter's thread.
//
// Results: the exportable records are those with a name that are not
// deleted and, with the reporter's filter active, are selected. total = the
// number of exportable records; shown = the smaller of a limit (the
// reporter's maximum results, or a format's own) and total. ForEachResult
// walks the pool in index order and hands exportable records to the
// visitor until shown were written, so every format writes the same rows.
// A stop asked through the reporter ends the walk with 0: a stopped export
// fails and leaves no truncated file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TRV_ExportSink;
class TRV_SearchReport;
class TRV_SearchReporter;
struct tagTRV_FILE_FIND_RESULT;

class TRV_SearchExportFrame {
public:
    TRV_SearchExportFrame(TRV_SearchReporter* reporter, TRV_SearchReport* report);

    uint32_t GetTotal() const { return m_Total; }
    // The reporter's maximum results (all without a reporter).
    uint32_t GetMaxResult() const;
    uint32_t GetShown(uint32_t limit) const { return limit < m_Total ? limit : m_Total; }
    // "%lu - Search Results", or "%lu of %lu - Search Results" when fewer
    // than all are shown.
    std::string Caption(uint32_t shown) const;

    // (record, number of records written before it): 1 go on, 0 failure.
    using Visitor = std::function<int(const tagTRV_FILE_FIND_RESULT* record, uint32_t written)>;
    // 1 when shown records were written or the pool ended; 0 when a visitor
    // failed, a record could not be read or a stop was asked.
    int ForEachResult(uint32_t limit, const Visitor& visitor) const;

    // Directory and name joined by one separator; the name alone when the
    // directory is unknown.
    std::string FullPath(const tagTRV_FILE_FIND_RESULT* record) const;
    // The owner's name when the report holds owner names and knows the
    // owner; else null.
    const char* OwnerName(const tagTRV_FILE_FIND_RESULT* record) const;
    static const char* TypeText(const tagTRV_FILE_FIND_RESULT* record);
    // A date in the date format code ("NA" for an unknown date).
    static std::string DateText(uint64_t absTime, uint32_t dateFormat);
    static std::string SizeText(uint64_t bytes);
    // The user's "ReportsDateFormat" (0 without a user configuration).
    uint32_t GetDateFormat() const;
    // The user's "Add UTF-8 Header to Text and CSV Reports" option.
    int UseUtf8Header() const;
    // 1 for the compact layout (report mode 1), 0 for the detailed one.
    int IsCompact() const;

    // "GENERATOR: %s v%s - %s", an empty line, the title, an empty line,
    // "Summary:", an empty line, one line per summary field, an empty line.
    using Text = std::function<std::string(const char*)>;
    using FieldLine = std::function<std::string(const char* name, const char* value)>;
    int WriteSummaryBlock(TRV_ExportSink* sink, const Text& text, const FieldLine& fieldLine) const;

    TRV_SearchReporter* GetReporter() const { return m_Reporter; }
    TRV_SearchReport* GetReport() const { return m_Report; }

private:
    int IsExportable(const tagTRV_FILE_FIND_RESULT* record) const;

    TRV_SearchReporter* m_Reporter;
    TRV_SearchReport* m_Report;
    uint32_t m_Total;
};
