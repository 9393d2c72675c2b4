// TRV_HashExporterText: the text and CSV files of a hash signatures report:
// the generator line, the title, "Summary:" and one line per "Results"
// field ("%-16s %s" in text, "name,value" in CSV), then "<Signature
// Name>s:" ("Selected ..." when the report exports only its selected
// records) and one line per record: "<signature> <full name>" in text,
// "signature,full name" in CSV (fields quoted per RFC 4180, a leading
// formula character neutralised). A file that could not be read shows "!!!
// Error Accessing File !!!". With the user's "Add UTF-8 Header to Text and
// CSV Reports" option the file starts with the UTF-8 mark. Made on the
// reporter's thread for one export.
#pragma once

#include <string>

#include "engine/TRV_ExportSink.h"

class TRV_HashReporter;

class TRV_HashExporterText {
public:
    explicit TRV_HashExporterText(TRV_HashReporter* reporter, int csv = 0);
    TRV_HashExporterText(const TRV_HashExporterText&) = delete;
    TRV_HashExporterText& operator=(const TRV_HashExporterText&) = delete;

    // 1 when the whole file was written (and replaced the path).
    int DoExportPlain(const char* path);

private:
    int ExportHeader();
    int ExportResultList();
    std::string Field(const char* text) const;

    TRV_HashReporter* m_Reporter;
    int m_Csv;
    const char* m_ClassName;
    TRV_ExportSink m_Sink;
};
