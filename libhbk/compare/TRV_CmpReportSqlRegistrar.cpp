// Lets the report database maintenance move compare reports (type 214)
// between native report files and the database.
#include "compare/TRV_CmpReport.h"
#include "reportstore/TRV_SqlReportTransfer.h"

namespace {

int LoadCmpReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_CmpReport*>(report)->Load(manager, nullptr, reportId);
}

int StoreCmpReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_CmpReport*>(report)->Save(manager, nullptr);
}

const TRV_SqlReportTransferRegistrar kCmpReportSqlRegistrar(TRV_CmpReport::kType, &LoadCmpReport,
                                                            &StoreCmpReport);

}  // namespace
