// TRV_HbkSpaceRunner: the disk space analysis of the command-line utility
// ("-analyze", and saved commands of type 3). It builds the settings from
// the defaults (or a saved command), selects the mode (servers, network,
// batch of directories, or one run), runs TRV_SizeManager in the console
// run frame and then acts on the report: previews or executes the size
// actions, saves a report file, exports the report into the report
// database and prints the result tree. Bound to the tool; main thread.
//
// Results: 1 when the run reached the run frame, the operation did not
// fail and every report asked for was written (the program then exits
// with 0); 0 for every failure before, for an operation that failed or was
// aborted by the engine, and for a report file or database row that could
// not be written.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;
class TRV_SizeManager;
class TRV_SizeOperation;
class TRV_SizeReport;

// The settings' unset report levels and items per level.
constexpr uint32_t TRV_HBK_SIZE_UNSET_LEVELS = 1000000;

class TRV_HbkSpaceRunner {
public:
    explicit TRV_HbkSpaceRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of its reports.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdSpaceAnalysis();
    int LoadSpaceAnalysisCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation);
    int ProcessSpaceAnalysis(TRV_HbkContext* context, TRV_SizeOperation* operation, TRV_List<uint32_t>* dirs,
                             TRV_List<uint32_t>* files, uint32_t inputsMode);
    void ShowSpaceActions(TRV_SizeReport* report);
    void ShowSpaceResults(TRV_SizeReport* report);
    // Saves the report once for every report option given (batchInput: the
    // input's name in a batch entry, else ""), counting the files written.
    // 0 when one of them could not be written (its line printed).
    int SaveReportFiles(TRV_SizeReport* report, TRV_SizeOperation* operation, const std::string& batchInput,
                        uint32_t* saved);
    // Exports the report into the report database. 1 when stored; 0 with
    // the reason printed.
    int SaveReportToDatabase(TRV_SizeReport* report);
    int ApplyScanOptions(TRV_SizeOperation* operation);

private:
    TRV_HbkTool* m_Tool;
};
