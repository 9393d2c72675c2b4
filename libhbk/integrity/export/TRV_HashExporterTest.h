// TRV_HashExporterTest: the "Test" list of a hash signatures report (format
// 8): the signature of every file that was read, in upper-case hexadecimal,
// one a line, sorted, with no header, no names and no access errors - two
// runs over the same data give the same file whatever the scan order. Made
// on the reporter's thread for one export; a stop request ends it as
// canceled.
#pragma once

#include "engine/TRV_ExportSink.h"

class TRV_HashReporter;

class TRV_HashExporterTest {
public:
    explicit TRV_HashExporterTest(TRV_HashReporter* reporter) : m_Reporter(reporter) {}
    TRV_HashExporterTest(const TRV_HashExporterTest&) = delete;
    TRV_HashExporterTest& operator=(const TRV_HashExporterTest&) = delete;

    int DoExport(const char* path);

private:
    int ExportResultList();

    TRV_HashReporter* m_Reporter;
    TRV_ExportSink m_Sink;
};
