// TRV_ExportHeader: the header block that the line-based text and CSV
// report writers of every report type open with, and the one escape of the
// text reports. The block, in order: "GENERATOR: %s v%s - %s" (the product
// name of the configuration's product type, the version, the product web
// address), an empty line, the report title, an empty line, "Summary:", an
// empty line, one line per field of the report's "Results" object, the
// "File Filter" line ("On" or "Off"), an empty line. The writer gives the
// escape of a text line and the form of a name/value line; the block goes
// to the writer's sink. Static functions; one writer thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "containers/TRV_List.h"

class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkReportInfo;

class TRV_ExportHeader {
public:
    using Text = std::function<std::string(const char*)>;
    using FieldLine = std::function<std::string(const char* name, const char* value)>;

    // 1 when every line was written. Without withFilterLine the "File
    // Filter" line is left out (the summary reports).
    static int WriteSummaryBlock(TRV_ExportSink* sink, TRV_HbkConfig* config, TRV_HbkReportInfo* report,
                                 int filterActive, const Text& text, const FieldLine& fieldLine,
                                 int withFilterLine = 1);

    // A report value as the text reports write it: control characters
    // spelled out as "\n", "\r", "\t" or "\xHH", and a backslash doubled so
    // that a name holding the two characters "\n" stays apart from one
    // holding a line break.
    static std::string Plain(const char* text);

    // Every input of a report, joined by ";" as the input description joins
    // them and never shortened: the "Input Dirs" of the summaries. The
    // description (which the operation cuts to its field) when the list is
    // empty.
    static std::string InputList(const TRV_List<uint32_t>* inputs, const char* description);

    // "%s v%s - %s" (the configuration's product name, the version, the
    // product web address) as an XML comment may hold it: every run of
    // dashes is one dash.
    static std::string GeneratorComment(TRV_HbkConfig* config);
};
