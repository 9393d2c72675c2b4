// Makes disk cleanup reports (type 212) creatable by the report manager.
#include "cleanup/TRV_ClupReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_ClupReport> kClupReportRegistrar(TRV_ClupReport::kType);

}  // namespace
