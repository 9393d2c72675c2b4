// TRV_ClsChangeReportXml: the classification change report as XML (the summary fields as elements, one <change> per change).
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportXml.h"

class TRV_ClsChangeReportXml : public TRV_SizeChangeReportXml {
public:
    using TRV_SizeChangeReportXml::TRV_SizeChangeReportXml;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportXml"; }
};
