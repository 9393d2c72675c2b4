// TRV_ClsChangeReportCsv: the classification change report as CSV ("name, value" summary lines, one line per change; commas of outside texts written as periods).
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportCsv.h"

class TRV_ClsChangeReportCsv : public TRV_SizeChangeReportCsv {
public:
    using TRV_SizeChangeReportCsv::TRV_SizeChangeReportCsv;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportCsv"; }
};
