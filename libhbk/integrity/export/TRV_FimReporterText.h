// TRV_FimReporterText: the text document of an integrity report - the
// generator line, the title, the summary (the command name and every
// "Results" field, "%-20s %s"), then the changes as "<file name>
// <description>" lines, at most the reporter's max change of them under
// "First N File System Changes:" (else "File System Changes:"). Into a
// file (plain, with the UTF-8 header when the user's option asks for it,
// or as a ZIP archive by the reporter's compress flag) or into a string
// list, the body of an e-mail notification. Texts are written with the
// text reports' escape. Runs on the reporter's thread; a stop request ends
// the change list early and the document is still completed.
#pragma once

#include <cstdint>

#include "engine/TRV_ExportSink.h"

class TRV_FimReport;
class TRV_FimReporter;
class TRV_StringList;

class TRV_FimReporterText {
public:
    explicit TRV_FimReporterText(TRV_FimReporter* reporter);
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

    TRV_FimReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
