// Makes duplicate reports (type 201) creatable by the report manager, and
// lets a report display classify their results.
#include "dup/TRV_DupClassifier.h"
#include "dup/TRV_DupReport.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

// A duplicate classifier of the display's configuration and profile (no
// rule set), its records in the display's pool.
int DupReportCategories(TRV_HbkReportDisplay* display, void* report, uint32_t sortMode,
                        TRV_HbkCategories** categories)
{
    TRV_DupClassifier classifier(display->GetConfig(), display->GetUserConfig(), display->GetProfile(), nullptr);
    auto run = [display, report](TRV_CategoryClassifier* c, uint32_t mode) {
        return static_cast<TRV_DupClassifier*>(c)->DoClassify(static_cast<TRV_DupReport*>(report), mode,
                                                              display->GetCategoryPool());
    };
    return display->GetCategories(&classifier, run, sortMode, categories);
}

const TRV_HbkReportRegistrar<TRV_DupReport> kDupReportRegistrar(TRV_DupReport::kType,
                                                                {.Categories = &DupReportCategories});

}  // namespace
