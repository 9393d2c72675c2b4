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
class TRV_SizeManager;
class TRV_SizeOperation;
class TRV_SizeReport;
class TRV_SqlManager;
struct TRV_HbkReportOption;

// The settings' unset report levels and items per level.
constexpr uint32_t TRV_HBK_SIZE_UNSET_LEVELS = 1000000;

class TRV_HbkSpaceRunner {
public:
    explicit TRV_HbkSpaceRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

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

    // The report database the user configuration names; without one, the
    // embedded SQLite file in the state directory ($HARBROOK_STATE_DIR) or,
    // without that, in the user's configuration directory.
    static std::string GetDataSource(TRV_HbkTool* tool);
    // Connects the manager to that report database; 0 with the reason
    // printed (in one line) when it is switched off or cannot be reached.
    static int ConnectReportDatabase(TRV_HbkTool* tool, TRV_SqlManager* sql, std::string* dataSource);
    // "Cannot save the report to DATABASE: REASON".
    static void PrintDatabaseFailure(const std::string& dataSource, const char* reason);

private:
    void CopyReportOptions(TRV_SizeReport* report);
    int SaveReportFile(TRV_SizeReport* report, TRV_SizeOperation* operation, const TRV_HbkReportOption* option,
                       const std::string& batchInput);

    TRV_HbkTool* m_Tool;
};
