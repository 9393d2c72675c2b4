/*
 * Runs the disk benchmark on one test directory, prints its results and saves its report files. A
 * direct command takes the default tests and the first input directory, a saved one brings its
 * own, and both meet in ProcessBenchmark. There the report options are checked first, then the
 * tests run, then the results are shown, and SaveReportFiles comes last and only after a
 * successful run.
 */
#include "runners/TRV_HbkPerfRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "perf/TRV_PerfManager.h"
#include "perf/TRV_PerfReport.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkReportTargets.h"
#include "runners/TRV_HbkRunFrame.h"
#include "settings/TRV_PerfOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kNoTestDirectory = "Please, specify a test directory.\n";

}  // namespace

const TRV_HbkReportTexts TRV_HbkPerfRunner::kReportTexts = {"Benchmark", "\nSaving Benchmark Report ...\n",
                                                            "Benchmark Report Saved To:\n\n%s\n", 0, 0};

int TRV_HbkPerfRunner::CmdBenchmark()
{
    TRV_PerfOperation operation(m_Tool->GetUserConfig());
    if (!operation.InitDefaultTasks())
        return 0;
    TRV_HbkContext* context = m_Tool->GetContext();
    const TRV_List<uint32_t>* dirs = context->GetInputDirs();
    // Only the first directory counts; later ones are ignored. An empty name passes this test and
    // is caught in ProcessBenchmark.
    if (!dirs || !dirs->GetHead() || !dirs->GetHead()->m_Name) {
        printf("%s", kNoTestDirectory);
        return 0;
    }
    operation.SetTestDirectory(dirs->GetHead()->m_Name);
    return ProcessBenchmark(context, &operation);
}

int TRV_HbkPerfRunner::ExecuteBenchmarkCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_PerfOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "perf"))
        return 0;
    operation.SetCommandName(command->GetName());
    return ProcessBenchmark(context, &operation);
}

int TRV_HbkPerfRunner::CheckReportOptions()
{
    // A report the benchmark cannot write is refused before its minutes
    // of tests, never left unsaid: also the options only other runs offer
    // (a JSON report, an input list), which the benchmark's own report
    // options do not list.
    std::vector<const char*> refused;
    // Requested lists what the shared option table offers, which can be more than the benchmark's
    // report can write, so each format is put to the report class itself.
    for (const TRV_HbkReportOption* option : TRV_HbkReportOutput(m_Tool, kReportTexts).Requested())
        if (!TRV_PerfReport::IsWrittenFormat(option->Format))
            refused.push_back(option->Name);
    // These two need a flag in the texts' last field, which is 0 here, so Requested never returns
    // them and they are looked up by name.
    for (const char* other : {"save_json_report", "save_input_list"})
        if (m_Tool->HasOption(other))
            refused.push_back(other);
    // Only the first refused option is named, so a user who gave two learns of the second on the
    // next try.
    if (!refused.empty()) {
        printf("The option '-%s' does not apply to a disk benchmark: its report is saved with -save_report, "
               "-save_html_report, -save_text_report, -save_csv_report, -save_xml_report or -save_pdf_report.\n",
               refused.front());
        return 0;
    }
    if (m_Tool->HasOption("save_to_database")) {
        printf("The option '-save_to_database' does not apply to a disk benchmark: the report database keeps no "
               "benchmark report.\n");
        return 0;
    }
    return TRV_HbkReportOutput::CheckReportDirectories(m_Tool);
}

int TRV_HbkPerfRunner::SaveReportFiles(TRV_PerfReport* report)
{
    TRV_HbkReportOutput output(m_Tool, kReportTexts);
    int result = 1;
    // Each option is served on its own: when one target cannot be built or written the result
    // becomes 0, but the remaining files are still tried.
    for (const TRV_HbkReportOption* option : output.Requested()) {
        int generated = 0;
        std::string target;
        if (!TRV_HbkReportTargets::BuildTarget(m_Tool, option, kReportTexts.Word, "", &target, &generated)) {
            result = 0;
            continue;
        }
        output.CopyReportOptions(report);
        printf("%s", kReportTexts.Saving);
        // Flushed so that the message is out before the writing starts, which may take a while.
        fflush(stdout);
        uint32_t error = 0;
        const int written = TRV_HbkWriteReportFile(report, target.c_str(), option->Format, 0, &error);
        if (!written) {
            TRV_HbkReportTargets::PrintFailure(target, nullptr);
            result = 0;
            continue;
        }
        // Recorded only after the write succeeded, so a failed target is never noted as written.
        TRV_HbkReportTargets::AddWritten(target);
        printf(kReportTexts.Saved, target.c_str());
    }
    fflush(stdout);
    return result;
}

int TRV_HbkPerfRunner::ProcessBenchmark(TRV_HbkContext* context, TRV_PerfOperation* operation)
{
    // Catches a saved command without a directory as well as an empty name from the command line.
    // The text is read without a null test, so GetTestDirectory must return a string.
    if (!*operation->GetTestDirectory()) {
        printf("%s", kNoTestDirectory);
        return 0;
    }
    if (!CheckReportOptions())
        return 0;
    auto manager =
        std::make_unique<TRV_PerfManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    int result = frame.WaitForOperation(context, manager.get());
    // Shown whatever the result, so a run that was stopped or failed still prints what its report
    // holds.
    manager->GetPerfReport()->Show();
    // A run that ended with its results saves its report.
    if (result && !SaveReportFiles(manager->GetPerfReport()))
        result = 0;
    return result;
}
