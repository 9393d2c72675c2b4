// TRV_SizeChangeReportText: the change report as plain text: the generated-by line, the title
// underlined, the summary fields and one line per change.
#pragma once

#include "reportdocs/TRV_SizeChangeStream.h"

class TRV_SizeChangeReportText : public TRV_SizeChangeStream {
public:
    TRV_SizeChangeReportText(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

protected:
    const char* ClassName() const override { return "TRV_SizeChangeReportText"; }
    int DoSaveReport(TRV_ChangeDocument* report) override;
    int AddHeader(const char* title);
    int AddTitle(const char* title);
    int AddSummary(const char* title, TRV_ConfigObj* results);
    int AddChangeList(TRV_ChangeDocument* report);
};
