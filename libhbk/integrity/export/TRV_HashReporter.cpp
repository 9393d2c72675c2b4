#include "integrity/export/TRV_HashReporter.h"

#include "core/TRV_Reporter.h"
#include "integrity/TRV_HashReport.h"

int TRV_HashReporter::DoProcess()
{
    if (!m_Report || m_SqlManager)
        return 0;
    if (m_ReportFormat == TRV_REPORT_FORMAT_NATIVE && !m_StringList) {
        uint32_t error = 0;
        return Written(m_Report->Save(m_FileName, this, nullptr, &error));
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HashReporter: invalid report type - %ld", static_cast<long>(m_ReportFormat));
    return 0;
}
