// Makes integrity reports (type 209) creatable by the report manager, and
// lets the report database maintenance move them between native report
// files and the database.
#include "integrity/TRV_FimReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "reportstore/TRV_SqlReportTransfer.h"

namespace {

int LoadFimReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_FimReport*>(report)->Load(manager, nullptr, reportId);
}

int StoreFimReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_FimReport*>(report)->Save(manager, nullptr);
}

const TRV_HbkReportRegistrar<TRV_FimReport> kFimReportRegistrar(TRV_FimReport::kType);
const TRV_SqlReportTransferRegistrar kFimReportSqlRegistrar(TRV_FimReport::kType, &LoadFimReport,
                                                            &StoreFimReport);

}  // namespace
