#include "reportdocs/TRV_SizeChangeReportCsv.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "text/TRV_CsvEscape.h"

TRV_SizeChangeReportCsv::TRV_SizeChangeReportCsv(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* params)
    : TRV_SizeChangeStream(config, userConfig, params)
{
}

int TRV_SizeChangeReportCsv::DoSaveReport(TRV_SizeChangeReport* report)
{
    return AddHeader(report->GetReportTitle()) && AddSummary(report->GetReportTitle(), report->GetResults()) &&
                   AddChangeList(report)
               ? 1
               : 0;
}

int TRV_SizeChangeReportCsv::AddHeader(const char* /*title*/)
{
    return WriteString(TRV_CsvEscape(TRV_ReportDocPage::GeneratedByLine(m_Config).c_str())) && WriteString("") ? 1
                                                                                                              : 0;
}

int TRV_SizeChangeReportCsv::AddTitle(const char* title)
{
    return WriteString(TRV_CsvEscapeText(title));
}

int TRV_SizeChangeReportCsv::AddSummary(const char* title, TRV_ConfigObj* results)
{
    if (!AddTitle(title))
        return 0;
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        std::string line = TRV_CsvEscape(field->GetName());
        line += ',';
        TRV_CsvAppendText(line, field->GetValue());
        if (!WriteString(line))
            return 0;
    }
    return WriteString("");
}

int TRV_SizeChangeReportCsv::AddChangeList(TRV_SizeChangeReport* report)
{
    if (!WriteStringEx("%" PRIu32 " Changes Detected", report->GetChangeCount()) || !WriteString(""))
        return 0;
    for (auto* node = report->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_SIZE_CHANGE_TEXTS texts = node->m_Item->BuildTexts();
        std::string line = TRV_CsvEscapeText(texts.Description.c_str());
        line += ',';
        TRV_CsvAppend(line, texts.Change.c_str());
        line += ',';
        TRV_CsvAppend(line, texts.Percent.c_str());
        if (!WriteString(line))
            return 0;
    }
    return 1;
}
