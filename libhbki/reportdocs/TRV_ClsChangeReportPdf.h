// TRV_ClsChangeReportPdf: the classification change report as a PDF document (the summary table, then the change table with a coloured marker per change).
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportPdf.h"

class TRV_ClsChangeReportPdf : public TRV_SizeChangeReportPdf {
public:
    using TRV_SizeChangeReportPdf::TRV_SizeChangeReportPdf;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportPdf"; }
};
