// TRV_FimReporterText: the text and CSV documents of an integrity report -
// the generator line, the title, the summary (the command name and every
// "Results" field: "%-20s %s" in text, "name,value" in CSV), then the
// changes, at most the reporter's max change of them under "First N File
// System Changes:" (else "File System Changes:"): "<file name>
// <description>" in text, "file name,description" in CSV. Into a file
// (plain, with the UTF-8 header when the user's option asks for it, or as a
// ZIP archive by the reporter's compress flag) or into a string list, the
// body of an e-mail notification. Text lines have their control characters
// spelled out; CSV fields are quoted per RFC 4180 (comma-separated, a
// leading formula character neutralised). Runs on the reporter's thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/TRV_ExportSink.h"

class TRV_FimReport;
class TRV_FimReporter;
class TRV_StringList;

class TRV_FimReporterText {
public:
    // csv: the CSV form (TRV_FimReporterCsv).
    explicit TRV_FimReporterText(TRV_FimReporter* reporter, int csv = 0);
    TRV_FimReporterText(const TRV_FimReporterText&) = delete;
    TRV_FimReporterText& operator=(const TRV_FimReporterText&) = delete;

    // Into the file (ZIP archive with the reporter's compress flag). 1 or 0;
    // a failure leaves no partial file.
    int DoExport(TRV_FimReport* report, const char* path);
    // Appends the document's lines to the list. 1 or 0.
    int DoExportList(TRV_FimReport* report, TRV_StringList* list);

private:
    int ExportReport(TRV_FimReport* report);
    int ExportHeader(TRV_FimReport* report);
    int ExportChangeList(TRV_FimReport* report);
    std::string Field(const char* text) const;
    std::string Pair(const char* name, const char* value) const;

    TRV_FimReporter* m_Reporter;
    int m_Csv;
    const char* m_ClassName;
    TRV_ExportSink m_Sink;
};
