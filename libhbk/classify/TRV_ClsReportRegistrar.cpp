// Makes classification reports (type 203) creatable by the report manager.
#include "classify/TRV_ClsReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_ClsReport> kClsReportRegistrar(TRV_REPORT_TYPE_CLASSIFICATION);

}  // namespace
