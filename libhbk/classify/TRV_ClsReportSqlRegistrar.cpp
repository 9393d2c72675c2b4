// Lets the report database maintenance move classification reports (type
// 203) between native report files and the database, and the history
// charts follow one category of the classification results.
#include <memory>

#include "classify/TRV_ClsReport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportstore/TRV_SqlReportTransfer.h"

namespace {

int LoadClsReport(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId)
{
    return static_cast<TRV_ClsReport*>(report)->Load(manager, nullptr, reportId, 1);
}

int StoreClsReport(TRV_HbkReport* report, TRV_SqlManager* manager)
{
    return static_cast<TRV_ClsReport*>(report)->Save(manager, nullptr);
}

int LoadClsCategory(TRV_SqlManager* manager, uint32_t reportId, const char* groupName, const char* className,
                    uint64_t* space, uint64_t* files)
{
    *space = 0;
    *files = 0;
    auto report =
        std::make_unique<TRV_ClsReport>(manager->GetConfig(), manager->GetUserConfig(), manager->GetParams());
    if (!report->IsObjectValid() || !report->Load(manager, nullptr, reportId, 0))
        return 0;
    uint64_t categorySpace = 0;
    uint32_t categoryFiles = 0;
    // A category the report does not hold counts 0.
    if (report->GetResultsModule()->GetResults(groupName, className, &categorySpace, &categoryFiles)) {
        *space = categorySpace;
        *files = categoryFiles;
    }
    return 1;
}

const TRV_SqlReportTransferRegistrar kClsReportSqlRegistrar(TRV_ClsReport::kType, &LoadClsReport,
                                                            &StoreClsReport);
const int kClsCategoryRegistered = TRV_HbkRegisterSqlCategoryLoad(TRV_ClsReport::kType, &LoadClsCategory);

}  // namespace
