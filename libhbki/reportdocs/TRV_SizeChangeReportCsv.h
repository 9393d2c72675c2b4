// TRV_SizeChangeReportCsv: the change report as CSV: the generated-by line, the title,
// the summary fields and one line per change (description, change,
// percent), every field quoted where it needs it (RFC 4180). A document
// whose style asks for it (the classification change report) has its
// summary lines as "name, value" and the commas of values and descriptions
// written as periods.
#pragma once

#include "reportdocs/TRV_SizeChangeStream.h"

class TRV_SizeChangeReportCsv : public TRV_SizeChangeStream {
public:
    TRV_SizeChangeReportCsv(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

protected:
    const char* ClassName() const override { return "TRV_SizeChangeReportCsv"; }
    int DoSaveReport(TRV_ChangeDocument* report) override;
    int AddHeader(const char* title);
    int AddTitle(const char* title);
    int AddSummary(const char* title, TRV_ConfigObj* results);
    int AddChangeList(TRV_ChangeDocument* report);

private:
    int m_Periods = 0;
};
