// TRV_ClsChangeReportExcel: the classification change report as an XLSX workbook (the sheet "Change Report").
// The change report writers of the disk usage report do the writing; the
// report's document style gives the classification report's own layout,
// and the messages name this writer. Made per save on the caller's thread.
#pragma once

#include "reportdocs/TRV_SizeChangeReportExcel.h"

class TRV_ClsChangeReportExcel : public TRV_SizeChangeReportExcel {
public:
    using TRV_SizeChangeReportExcel::TRV_SizeChangeReportExcel;

protected:
    const char* ClassName() const override { return "TRV_ClsChangeReportExcel"; }
};
