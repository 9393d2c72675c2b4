// TRV_HbkReportOutput: the two result steps every analysis runner of the
// command-line utility shares - saving the report files the command line
// asks for and exporting the report into the report database - written
// once. A runner describes its reports with one TRV_HbkReportTexts row
// (report word, saving and saved messages, the reporter's report mode) and
// hands over what is its own (levels, files per level) in a small
// function that sets up the reporter. Also holds the helpers those steps
// need: the report options, the report record's "title", "label" and
// "host", the report database and its connection. Bound to the tool;
// used on the main thread while a reporter runs on its own.
//
// Results: 1 when every file asked for was written (or the database row
// stored); 0 with the reason printed in one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/TRV_HbkReporterJob.h"
#include "reportdb/TRV_SqlManager.h"
#include "runners/TRV_HbkReportTargets.h"
#include "settings/actions/TRV_ReportAction.h"
#include "tool/TRV_HbkTool.h"

class TRV_HbkReportInfo;

// The report formats a runner offers besides the common ones.
constexpr uint32_t TRV_HBK_REPORT_INPUT_LIST = 0x1;  // "save_input_list"
constexpr uint32_t TRV_HBK_REPORT_JSON = 0x2;        // "save_json_report"

// The report id of a report new to the database.
constexpr uint32_t TRV_HBK_NEW_DATABASE_REPORT = 0xFFFFFFFFu;

// What one runner's reports are called, and how its reporter writes them.
struct TRV_HbkReportTexts {
    const char* Word;    // generated file names and the command's name
    const char* Saving;  // before a file is written
    const char* Saved;   // after it, with the file's path
    uint32_t FileMode;   // the reporter's report mode for files
    uint32_t Extra;      // TRV_HBK_REPORT_INPUT_LIST, TRV_HBK_REPORT_JSON
};

class TRV_HbkReportOutput {
public:
    TRV_HbkReportOutput(TRV_HbkTool* tool, const TRV_HbkReportTexts& texts) : m_Tool(tool), m_Texts(texts) {}

    // The report options the command line gives, in the order they are
    // saved.
    std::vector<const TRV_HbkReportOption*> Requested() const;

    // "title", "label" and "host", when given, into the report record.
    void CopyReportOptions(TRV_HbkReportInfo* report) const;
    // The option's value as a decimal number; fallback when it is absent.
    uint32_t NumberOption(const char* name, uint32_t fallback) const;
    static uint32_t Decimal(const std::string& text);

    // Saves the report once for every report option given (batchInput: the
    // input's name in a batch entry, else ""), counting the files written.
    // configure sets up the reporter for a format (native: the native
    // report file). 0 when one of them could not be written.
    template <class Reporter, class Report>
    int SaveReportFiles(Report* report, const std::string& batchInput, uint32_t* saved,
                        const std::function<void(Reporter&, bool native)>& configure = {});
    // Exports the report into the report database. 1 when stored; 0 with
    // the reason printed.
    template <class Reporter, class Report>
    int SaveReportToDatabase(Report* report, const std::function<void(Reporter&)>& configure = {});

    // The report database the user configuration names; without one, the
    // embedded SQLite file in the state directory ($HARBROOK_STATE_DIR) or,
    // without that, in the user's configuration directory.
    static std::string GetDataSource(TRV_HbkTool* tool);
    // Before a command runs: every report file the command line names lies
    // in a directory that exists. 0, with the message, for the first that
    // does not (nothing is scanned for a report that cannot be written).
    static int CheckReportDirectories(TRV_HbkTool* tool);
    // Connects the manager to that report database; 0 with the reason
    // printed (in one line) when it is switched off or cannot be reached.
    static int ConnectReportDatabase(TRV_HbkTool* tool, TRV_SqlManager* sql, std::string* dataSource);
    // "Cannot save the report to DATABASE: REASON".
    static void PrintDatabaseFailure(const std::string& dataSource, const char* reason);

private:
    // Connects, copies the options and refuses a report stored before.
    int PrepareDatabase(TRV_SqlManager* sql, TRV_HbkReportInfo* report, const char* globalId,
                        std::string* dataSource) const;
    // The end of one export: the failure line, or the success line.
    static int FinishDatabase(uint32_t status, const std::string& dataSource, const char* statusText);
    int FinishFile(uint32_t status, const std::string& target) const;

    TRV_HbkTool* m_Tool;
    TRV_HbkReportTexts m_Texts;
};

template <class Reporter, class Report>
int TRV_HbkReportOutput::SaveReportFiles(Report* report, const std::string& batchInput, uint32_t* saved,
                                         const std::function<void(Reporter&, bool native)>& configure)
{
    int result = 1;
    for (const TRV_HbkReportOption* option : Requested()) {
        int generated = 0;
        std::string target;
        if (!TRV_HbkReportTargets::BuildTarget(m_Tool, option, m_Texts.Word, batchInput, &target, &generated)) {
            result = 0;
            continue;
        }
        CopyReportOptions(report);
        printf("%s", m_Texts.Saving);
        fflush(stdout);
        Reporter reporter(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        reporter.SetCompress(m_Tool->HasOption("compress"));
        reporter.SetFilterActive(0);
        if (configure)
            configure(reporter, option->Format == TRV_REPORT_FORMAT_NATIVE);
        reporter.SetManageReports(generated);
        uint32_t status = 0;
        if (reporter.StartExport(report, option->Format, m_Texts.FileMode, target.c_str()))
            status = reporter.WaitDone();
        if (FinishFile(status, target))
            ++*saved;
        else
            result = 0;
    }
    return result;
}

template <class Reporter, class Report>
int TRV_HbkReportOutput::SaveReportToDatabase(Report* report, const std::function<void(Reporter&)>& configure)
{
    TRV_SqlManager sql(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    std::string dataSource;
    if (!PrepareDatabase(&sql, report, report->GetGlobalId(), &dataSource))
        return 0;
    Reporter reporter(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    reporter.SetManageReports(1);
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    if (configure)
        configure(reporter);
    if (!reporter.StartProcess(&sql, report, TRV_HBK_NEW_DATABASE_REPORT, TRV_HBK_REPORTER_SQL_SAVE)) {
        PrintDatabaseFailure(dataSource, "the export cannot start");
        return 0;
    }
    printf("\nExporting Report To the Database ...\n");
    fflush(stdout);
    const uint32_t status = reporter.WaitDone();
    return FinishDatabase(status, dataSource, reporter.GetStatusString());
}
