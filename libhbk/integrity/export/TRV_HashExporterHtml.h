// TRV_HashExporterHtml: the HTML page of a hash signatures report ("Harbrook
// Hash Signatures Report"; the compact page of the report frame with the
// "signatures" table): the title and its summary table with the "File
// Filter" row, then "<Signature Name>s" ("Selected ..." for a selected-only
// export) with one row per record (full name, signature). Every text taken
// from the report is HTML-escaped. Made on the reporter's thread for one
// export.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_HashReporter;

class TRV_HashExporterHtml {
public:
    explicit TRV_HashExporterHtml(TRV_HashReporter* reporter) : m_Reporter(reporter) {}
    TRV_HashExporterHtml(const TRV_HashExporterHtml&) = delete;
    TRV_HashExporterHtml& operator=(const TRV_HashExporterHtml&) = delete;

    int DoExport(const char* path);

private:
    int ExportHeader();
    int ExportSummary();
    int ExportResultList();

    TRV_HashReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
