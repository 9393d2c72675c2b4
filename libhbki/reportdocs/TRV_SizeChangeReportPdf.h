// TRV_SizeChangeReportPdf: the change report as a PDF document: the summary
// table, then the change table with a coloured marker per change (by its
// weight), the description, change and percent. The document is built per
// save and written through a temporary file renamed over the target. Made
// per save on the caller's thread.
#pragma once

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_SizeChangeReport;

class TRV_SizeChangeReportPdf : public TRV_Object {
public:
    TRV_SizeChangeReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    int SaveReport(TRV_SizeChangeReport* report, const char* fileName);

protected:
    int DoSaveReport(TRV_SizeChangeReport* report);
    int AddSummary(const char* title, TRV_ConfigObj* results);
    int AddChangeList(TRV_SizeChangeReport* report);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_PdfDocument* m_Document = nullptr;
};
