// TRV_HashReporter: writes one hash signatures report (type 207) into a file
// on its own thread and, when asked, prunes the older generated report files
// of the target's series. Formats: 0 HTML, 1 text, 2 CSV
// (TRV_HashExporterHtml, TRV_HashExporterText, TRV_HashExporterCsv), 8 the
// "Test" list of the signatures alone, sorted (TRV_HashExporterTest), and 3
// the native report file (the report's own Save); any other format fails
// with "TRV_HashReporter::ThreadFunc: invalid report type - %ld". Files are
// written through a temporary file: a failed or stopped job (status 0 or
// 17) leaves an earlier file of that name as it was. The report is borrowed
// and must not change while the job runs. One job per reporter.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/TRV_HbkReporterJob.h"
#include "reportstore/TRV_HbkReportFiles.h"

class TRV_HashReport;
struct tagTRV_HASH_SIGNATURE;

class TRV_HashReporter : public TRV_HbkReporterJob<TRV_HashReporter, TRV_HashReport> {
    using Base = TRV_HbkReporterJob<TRV_HashReporter, TRV_HashReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Export In Progress, Please Wait ...",
        "TRV_HashReporter::StartExport",
        "TRV_HashReporter::StartExport",
        "TRV_HashReporter::StartExport: export manager is already running.",
        "TRV_HashReporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_HashReporter::ThreadFunc: invalid report type - %" PRIu32,
        "TRV_HashReporter: the SQL manager is not set",
        TRV_REPORT_TYPE_HASH,
        1,
        0,
    };

    TRV_HashReporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params = nullptr)
        : Base(config, userConfig, params)
    {
    }
    ~TRV_HashReporter() override { StopAll(); }
    TRV_HashReporter(const TRV_HashReporter&) = delete;
    TRV_HashReporter& operator=(const TRV_HashReporter&) = delete;

    // The signature text of a record (upper-case hexadecimal, or "!!! Error
    // Accessing File !!!" for a file that could not be read).
    std::string SignatureText(const tagTRV_HASH_SIGNATURE* record) const;
    // "MD5", "SHA256" ... of the report's signature type.
    const char* SignatureName() const;

    using RecordVisitor = std::function<int(const tagTRV_HASH_SIGNATURE* record, const std::string& fullName,
                                            uint32_t row)>;
    // The record loop of the HTML, text and CSV writers: every record in
    // index order (with the report's export-selected flag only the selected
    // ones), its full name and the number of rows written before it; the
    // progress after each record. A record of an unknown directory is left
    // out (reported). 0 when a record cannot be read (lookupMessage, a
    // printf form with the index, is reported), the visitor fails, or a stop
    // was asked.
    int ForEachRecord(const char* lookupMessage, const RecordVisitor& visitor);

protected:
    // The writer of the format (a database job is refused: hash reports are
    // not stored in the report database).
    int DoProcess();
};
