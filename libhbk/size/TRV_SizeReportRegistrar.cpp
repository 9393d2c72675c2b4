// Makes disk space reports (type 202) creatable by the report manager.
#include "reportstore/TRV_HbkReportRegistry.h"
#include "size/TRV_SizeReport.h"

namespace {

const TRV_HbkReportRegistrar<TRV_SizeReport> kSizeReportRegistrar(TRV_REPORT_TYPE_DISK_SPACE);

}  // namespace
