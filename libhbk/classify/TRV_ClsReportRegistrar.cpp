// Makes classification reports (type 203) creatable by the report manager,
// and gives the report database analyses their classification results:
// loaded without the files, and merged by plug-in.
#include <memory>

#include "classify/TRV_ClsReport.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlReportInfo.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

int ClsReportsForAnalysis(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                          TRV_SqlManager* manager, const std::vector<const TRV_SqlReportInfo*>& rows,
                          std::vector<void*>* reports)
{
    std::vector<std::unique_ptr<TRV_ClsReport>> owned;
    for (const TRV_SqlReportInfo* row : rows) {
        owned.push_back(std::make_unique<TRV_ClsReport>(config, userConfig, profile));
        if (!owned.back()->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create CLS report object");
            return 0;
        }
        // The classification results are what the analyses need; files stay in the database.
        if (!manager || !owned.back()->Load(manager, nullptr, row->GetReportId(), 0))
            return 0;
    }
    reports->reserve(reports->size() + owned.size());
    for (auto& report : owned)
        reports->push_back(report.release());
    return 1;
}

const char* ClsReportPlugin(const void* report)
{
    return static_cast<const TRV_ClsReport*>(report)->GetPluginName();
}

int MergeClsReport(void* into, const void* report)
{
    return static_cast<TRV_ClsReport*>(into)->MergeReport(static_cast<const TRV_ClsReport*>(report));
}

const TRV_HbkReportRegistrar<TRV_ClsReport> kClsReportRegistrar(
    TRV_ClsReport::kType,
    {.LoadForAnalysis = &ClsReportsForAnalysis, .GroupName = &ClsReportPlugin, .Merge = &MergeClsReport});

}  // namespace
