// The trees of the checks' own tests are not read.
#include "reports/TRV_ReportKinds.h"
constexpr uint32_t TRV_REPORT_TYPE_UNREAD = 218;
