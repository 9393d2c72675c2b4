// Makes organizing preview reports (type 206) creatable by the report manager.
#include "organize/TRV_HsmReport.h"
#include "reportstore/TRV_HbkReportRegistry.h"

namespace {

const TRV_HbkReportRegistrar<TRV_HsmReport> kHsmReportRegistrar(TRV_HsmReport::kType);

}  // namespace
