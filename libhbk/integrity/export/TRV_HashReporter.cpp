/*
 * Runs the export of a hash signatures report and serves the exporters it starts. DoProcess looks
 * up the writer for m_ReportFormat and runs it; most writers create an exporter that lives for
 * that one call. The exporters then call back for the signature's name and text, and the HTML,
 * text and CSV ones also for the walk over the records.
 */
#include "integrity/export/TRV_HashReporter.h"

#include "core/TRV_Reporter.h"
#include "digest/TRV_FileSig.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"
#include "integrity/export/TRV_HashExporterCsv.h"
#include "integrity/export/TRV_HashExporterHtml.h"
#include "integrity/export/TRV_HashExporterTest.h"
#include "integrity/export/TRV_HashExporterText.h"
#include "engine/TRV_HbkFormatWriters.h"

namespace {

// Room for the longest digest in hexadecimal.
constexpr uint32_t kHashTextLength = 2 * 64 + 1;

}  // namespace

int TRV_HashReporter::DoProcess()
{
    // This run writes to a file: without a report, or with an SQL manager or a string list set, it
    // ends with 0 before a writer is chosen.
    if (!m_Report || m_SqlManager || m_StringList)
        return 0;
    using Self = TRV_HashReporter;
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Self* r) {
             uint32_t error = 0;
             return r->m_Report->Save(r->m_FileName, r, nullptr, &error);
         }},
        {TRV_REPORT_FORMAT_HTML, [](Self* r) { return TRV_HashExporterHtml(r).DoExport(r->m_FileName); }},
        {TRV_REPORT_FORMAT_TEXT, [](Self* r) { return TRV_HashExporterText(r).DoExportPlain(r->m_FileName); }},
        {TRV_REPORT_FORMAT_CSV, [](Self* r) { return TRV_HashExporterCsv(r).DoExportPlain(r->m_FileName); }},
        {TRV_REPORT_FORMAT_HASH_TEST, [](Self* r) { return TRV_HashExporterTest(r).DoExport(r->m_FileName); }},
    };
    // Checked before the run so that an unknown format gets its own message and does not reach
    // Written.
    if (!TRV_HbkHasFormatWriter(kWriters, m_ReportFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashReporter::ThreadFunc: invalid report type - %ld",
                   static_cast<long>(m_ReportFormat));
        return 0;
    }
    return Written(TRV_HbkRunFormatWriter(kWriters, m_ReportFormat, this));
}

// A record whose status is not 1 yields the access error text in place of a digest, so callers can
// write the result without checking the status.
std::string TRV_HashReporter::SignatureText(const tagTRV_HASH_SIGNATURE* record) const
{
    if (record->Status != 1)
        return TRV_HASH_TEXT_ACCESS_ERROR;
    // Zero-filled, so the text is an empty string if the builder writes nothing.
    char text[kHashTextLength] = {};
    TRV_HashBuildSignatureString(record, m_Report->GetSignatureType(), text, sizeof(text));
    return text;
}

const char* TRV_HashReporter::SignatureName() const
{
    return TRV_GetSignatureName(m_Report->GetSignatureType());
}

// Walks the records in report order and calls the visitor for those to be written. A record that
// cannot be fetched, a visitor that returns 0 or a stop request ends the walk with 0; an empty
// report gives 1.
int TRV_HashReporter::ForEachRecord(const char* lookupMessage, const RecordVisitor& visitor)
{
    const uint32_t count = m_Report->GetSignatureCount();
    const int selectedOnly = m_Report->GetExportSelected() != 0;
    // Counts the records the visitor accepted: if record 1 of 0 to 2 is left out, the visitor sees
    // rows 0 and 1.
    uint32_t row = 0;
    char name[TRV_MAX_PATH];
    for (uint32_t index = 0; index < count; ++index) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!m_Report->GetSignature(index, &record) || !record) {
            TRV_REPORT(TRV_LEVEL_ERROR, lookupMessage, static_cast<long>(index));
            return 0;
        }
        if (!selectedOnly || record->Selected) {
            // An unknown directory id is reported by the path hash; the
            // record is left out rather than written under a made-up path.
            if (m_Report->BuildFullName(record, name, sizeof(name))) {
                if (!visitor(record, name, row))
                    return 0;
                ++row;
            }
        }
        // Progress counts skipped records too, so it reaches 100 on the last one: three records
        // give 33, 66 and 100.
        SetProgress(static_cast<uint32_t>(static_cast<double>(index + 1) / count * 100.0));
        if (IsStopRequested())
            return 0;
    }
    return 1;
}
