// Lets the report database maintenance move disk space reports (type 202)
// between native report files and the database.
#include "reportstore/TRV_SqlReportTransfer.h"
#include "size/TRV_SizeReport.h"

namespace {

int LoadSizeReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_SizeReport*>(report)->Load(manager, nullptr, reportId, 1);
}

int StoreSizeReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_SizeReport*>(report)->Save(manager, nullptr);
}

const TRV_SqlReportTransferRegistrar kSizeReportSqlRegistrar(TRV_SizeReport::kType, &LoadSizeReport,
                                                             &StoreSizeReport);

}  // namespace
