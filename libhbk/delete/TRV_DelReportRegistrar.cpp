// Makes delete reports (type 217) creatable by the report manager.
#include "delete/TRV_DelReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_DelReport> kDelReportRegistrar(TRV_DelReport::kType);

}  // namespace
