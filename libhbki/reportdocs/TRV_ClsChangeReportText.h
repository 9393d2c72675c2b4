// TRV_ClsChangeReportText: the classification change report as a text file.
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportText.h"

class TRV_ClsChangeReportText : public TRV_SizeChangeReportText {
public:
    using TRV_SizeChangeReportText::TRV_SizeChangeReportText;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportText"; }
};
