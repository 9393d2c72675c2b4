/*
 * Writes the change report as plain text with padded columns, line by line through the base class.
 * DoSaveReport chains header, summary and change list, and the first failed write stops it with 0.
 * The title is printed by the summary, not by the header, which ignores the one it is given.
 */
#include "reportdocs/TRV_SizeChangeReportText.h"

#include <cinttypes>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "reportdocs/TRV_ReportDocPage.h"
#include "reportdocs/TRV_ChangeDocument.h"

TRV_SizeChangeReportText::TRV_SizeChangeReportText(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                   TRV_ConfigObj* params)
    : TRV_SizeChangeStream(config, userConfig, params)
{
}

int TRV_SizeChangeReportText::DoSaveReport(TRV_ChangeDocument* report)
{
    return AddHeader(report->GetReportTitle()) && AddSummary(report->GetReportTitle(), report->GetResults()) &&
                   AddChangeList(report)
               ? 1
               : 0;
}

int TRV_SizeChangeReportText::AddHeader(const char* /*title*/)
{
    return WriteString(TRV_ReportDocPage::GeneratedByLine(m_Config)) && WriteString("") ? 1 : 0;
}

int TRV_SizeChangeReportText::AddTitle(const char* title)
{
    // A null title counts as empty. The underline has one dash per byte of the title, so "Disk
    // report" gets 11 dashes.
    const std::string text = title ? title : "";
    return WriteString(text) && WriteString(std::string(text.size(), '-')) && WriteString("") ? 1 : 0;
}

int TRV_SizeChangeReportText::AddSummary(const char* title, TRV_ConfigObj* results)
{
    if (!AddTitle(title))
        return 0;
    for (uint32_t i = 0; results && i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that can't be fetched makes the condition false and is skipped, so only a failed
        // write returns 0. Null names and values are replaced, since %s must not be given a null
        // pointer. The name is padded to 16 characters, and a longer one is not cut but moves the
        // colon to the right.
        if (results->GetFieldByIndex(i, &field) && field &&
            !WriteStringEx("%-16s: %s", field->GetName() ? field->GetName() : "",
                           field->GetValue() ? field->GetValue() : ""))
            return 0;
    }
    return WriteString("");
}

int TRV_SizeChangeReportText::AddChangeList(TRV_ChangeDocument* report)
{
    if (!WriteStringEx("%" PRIu32 " Changes Detected", report->GetChangeCount()) || !WriteString(""))
        return 0;
    for (const tagTRV_CHANGE_ROW& texts : report->BuildChangeRows(TRV_CHANGE_ALL_ROWS)) {
        // With short texts, counted from 0, the change starts at position 65 and the percent at
        // 86. A longer description is kept whole and shifts the rest of its line.
        if (!WriteStringEx("%-64s %-20s %s", texts.Description.c_str(), texts.Change.c_str(), texts.Percent.c_str()))
            return 0;
    }
    return 1;
}
