// Lets the report database maintenance move change monitor reports (type
// 204) between native report files and the database.
#include "monitor/TRV_MonReport.h"
#include "reportstore/TRV_SqlReportTransfer.h"

namespace {

int LoadMonReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_MonReport*>(report)->Load(manager, nullptr, reportId);
}

int StoreMonReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_MonReport*>(report)->Save(manager, nullptr);
}

const TRV_SqlReportTransferRegistrar kMonReportSqlRegistrar(TRV_MonReport::kType, &LoadMonReport,
                                                            &StoreMonReport);

}  // namespace
