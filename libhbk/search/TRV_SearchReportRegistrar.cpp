// Makes search reports (type 208) creatable by the report manager, and lets
// the report database maintenance move them between native report files and
// the database.
#include "reportstore/TRV_HbkReportRegistry.h"
#include "reportstore/TRV_SqlReportTransfer.h"
#include "search/TRV_SearchReport.h"

namespace {

int LoadSearchReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_SearchReport*>(report)->Load(manager, nullptr, reportId);
}

int StoreSearchReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_SearchReport*>(report)->Save(manager, nullptr, nullptr);
}

const TRV_HbkReportRegistrar<TRV_SearchReport> kSearchReportRegistrar(TRV_SearchReport::kType);
const TRV_SqlReportTransferRegistrar kSearchReportSqlRegistrar(TRV_SearchReport::kType, &LoadSearchReport,
                                                               &StoreSearchReport);

}  // namespace
