// TRV_FimExportFrame: what the document writers of an integrity report
// (text, CSV, HTML, XML, PDF) share beside the engine's report frame: the
// output (a plain file with the UTF-8 mark where the user's option asks for
// it in text and CSV, a ZIP archive with the reporter's compress flag), the
// heading of the change list ("First %lu File System Changes" when the
// reporter's max change cuts the list, else "File System Changes"), and the
// change loop: changes from the first on, at most max change of them
// (unless the writer lists all), the reporter's progress after each, and
// its stop request looked at before each. A stop ends the export as
// canceled: the file being written is dropped and an earlier file of that
// name stays. Static functions; the reporter's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TRV_ExportSink;
class TRV_FimChange;
class TRV_FimReport;
class TRV_FimReporter;

class TRV_FimExportFrame {
public:
    // Runs the body with the output open; text: the UTF-8 mark may be
    // written first (plain text and CSV). 1 when the file was written.
    static int WriteFile(TRV_ExportSink* sink, TRV_FimReporter* reporter, const char* path, const char* className,
                         int text, const std::function<int()>& body);

    // "First N File System Changes" or "File System Changes", then suffix.
    static std::string Heading(TRV_FimReporter* reporter, TRV_FimReport* report, const char* suffix);

    using Visitor = std::function<int(const TRV_FimChange* change, uint32_t index)>;
    // Visits the listed changes in order (every change with all). 0 when
    // the visitor fails or a stop was asked.
    static int ForEachChange(TRV_FimReporter* reporter, TRV_FimReport* report, int all, const Visitor& visitor);
};
