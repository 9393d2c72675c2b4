// TRV_SizeChangeReportXml: the change report as an XML document: the summary (element
// names from the field names, made valid) and one <change> element per
// change; every text escaped.
#pragma once

#include "reportdocs/TRV_SizeChangeStream.h"

class TRV_SizeChangeReportXml : public TRV_SizeChangeStream {
public:
    TRV_SizeChangeReportXml(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

protected:
    const char* ClassName() const override { return "TRV_SizeChangeReportXml"; }
    int DoSaveReport(TRV_ChangeDocument* report) override;
    int AddHeader(const char* title);
    int AddSummary(const char* title, TRV_ConfigObj* results);
    int AddChangeList(TRV_ChangeDocument* report);
};
