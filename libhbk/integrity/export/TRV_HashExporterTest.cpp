/*
 * Writes the signatures of a report as sorted lines with nothing around them. The texts are
 * collected first, since sorting needs the full set, and then written one by one. Records are read
 * straight from the report, so its selected-only setting plays no part.
 */
#include "integrity/export/TRV_HashExporterTest.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"
#include "integrity/export/TRV_HashReporter.h"

int TRV_HashExporterTest::DoExport(const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter->GetFileFlags(), 0, "TRV_HashExporterTest", "DoExportPlain",
                              [&] { return ExportResultList(); });
}

int TRV_HashExporterTest::ExportResultList()
{
    TRV_HashReport* report = m_Reporter->GetReport();
    const uint32_t count = report->GetSignatureCount();
    std::vector<std::string> texts;
    texts.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        tagTRV_HASH_SIGNATURE* record = nullptr;
        if (!report->GetSignature(index, &record) || !record) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot get signature - %ld", static_cast<long>(index));
            return 0;
        }
        // Records with another status have no digest to list. Equal signatures are all kept, one
        // line each.
        if (record->Status == 1)
            texts.push_back(m_Reporter->SignatureText(record));
    }
    std::sort(texts.begin(), texts.end());
    for (size_t line = 0; line < texts.size(); ++line) {
        // This body runs only if count is at least 1, so the division has no zero case.
        m_Reporter->SetProgress(static_cast<uint32_t>(static_cast<double>(line) / count * 100.0));
        if (m_Reporter->IsStopRequested())
            return 0;
        if (!m_Sink.WriteString(texts[line]))
            return 0;
    }
    return 1;
}
