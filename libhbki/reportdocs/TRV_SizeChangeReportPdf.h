// TRV_SizeChangeReportPdf: the change report as a PDF document: the summary
// table, then the change table with a coloured marker per change (by its
// weight), the description, change and percent. The document is built per
// save and written through a temporary file renamed over the target. Made
// per save on the caller's thread.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PdfDocument;
class TRV_ChangeDocument;

class TRV_SizeChangeReportPdf : public TRV_Object {
public:
    TRV_SizeChangeReportPdf(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    ~TRV_SizeChangeReportPdf() override = default;

    int SaveReport(TRV_ChangeDocument* report, const char* fileName);

protected:
    // The writer's name in its messages.
    virtual const char* ClassName() const { return "TRV_SizeChangeReportPdf"; }
    int DoSaveReport(TRV_ChangeDocument* report);
    int AddSummary(const char* title, TRV_ConfigObj* results, uint32_t propertyWidth, uint32_t valueWidth);
    int AddChangeList(TRV_ChangeDocument* report);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    [[maybe_unused]] TRV_ConfigObj* m_Params;
    TRV_PdfDocument* m_Document = nullptr;
};
