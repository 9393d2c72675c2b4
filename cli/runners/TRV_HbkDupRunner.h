// TRV_HbkDupRunner: the duplicate files search of the command-line utility
// ("-duplicates", and saved commands of type 4). It builds the settings from
// the defaults (or a saved command), selects the mode (servers, network,
// batch of directories, or one run), runs TRV_DupManager in the console run
// frame and then acts on the report: applies the settings' duplicate
// actions, previews them or removes the duplicates, saves a report file,
// exports the report into the report database and prints the sets. Bound
// to the tool; main thread.
//
// Results: 1 when the search (and a removal, when one ran) completed, with
// or without errors, or was stopped by the user, and every report asked
// for was written (the program then exits with 0); 0 for every failure
// before the run, for a search or removal that failed or was aborted, and
// for a report file or database row that could not be written. A search
// without duplicates says so and still writes its reports.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_DupManager;
class TRV_DupOperation;
class TRV_DupReport;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;

class TRV_HbkDupRunner {
public:
    explicit TRV_HbkDupRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of its reports.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdDuplicates();
    int LoadDuplicatesCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunDuplicates(TRV_HbkContext* context, TRV_DupOperation* operation);
    int ProcessDuplicates(TRV_HbkContext* context, TRV_DupOperation* operation, TRV_List<uint32_t>* dirs,
                          TRV_List<uint32_t>* files, uint32_t inputsMode);
    // The selected removal actions, one line per file. 0 when the list
    // cannot be built.
    int ShowDuplicateActions(TRV_DupReport* report);
    // When the limit of duplicate sets left sets out, one line saying how
    // many were kept of how many found, and what was done with them
    // ("1000 of 2000 duplicate sets acted on: ...").
    void ShowSetLimit(TRV_DupManager* manager, const char* done);
    // Runs the removal actions in the run frame. 0 when they cannot start
    // or the removal failed.
    int RemoveDuplicates(TRV_HbkContext* context, TRV_DupReport* report);
    // Saves the report once for every report option given (batchInput: the
    // input's name in a batch entry, else ""), counting the files written.
    // 0 when one of them could not be written (its line printed).
    int SaveReportFiles(TRV_DupReport* report, const std::string& batchInput, uint32_t* saved);
    // Exports the report into the report database. 1 when stored; 0 with
    // the reason printed.
    int SaveReportToDatabase(TRV_DupReport* report);
    int ApplyScanOptions(TRV_DupOperation* operation);

private:
    TRV_HbkTool* m_Tool;
};
