// Lets the report database maintenance move duplicate reports (type 201)
// between native report files and the database.
#include "dup/TRV_DupReport.h"
#include "reportstore/TRV_SqlReportTransfer.h"

namespace {

int LoadDupReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_DupReport*>(report)->Load(manager, nullptr, reportId);
}

int StoreDupReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_DupReport*>(report)->Save(manager, nullptr);
}

const TRV_SqlReportTransferRegistrar kDupReportSqlRegistrar(TRV_DupReport::kType, &LoadDupReport,
                                                            &StoreDupReport);

}  // namespace
