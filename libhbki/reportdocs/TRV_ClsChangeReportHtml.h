// TRV_ClsChangeReportHtml: the classification change report as an HTML page (the summary table and the change table).
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportHtml.h"

class TRV_ClsChangeReportHtml : public TRV_SizeChangeReportHtml {
public:
    using TRV_SizeChangeReportHtml::TRV_SizeChangeReportHtml;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportHtml"; }
};
