// TRV_HbkSearchRunner: the file search of the command-line utility
// ("-search", and saved commands of type 0). It builds the settings from
// the defaults and one rule source ("-rules" XML file, "-search" wildcard
// name pattern, "-regex", "-regex_file"), or from a saved command, selects
// the mode (servers, network, batch of directories, or one run), runs
// TRV_SearchEngine in the console run frame and then acts on the report:
// runs the triggered result actions, saves a report file, exports the
// report into the report database and prints the results. Bound to the
// tool; main thread.
//
// Results: 1 when the search completed, with or without errors, or was
// stopped by the user, and every report asked for was written (the program
// then exits with 0); 0 for every failure before the run, for a search that
// failed or was aborted, and for a report file or database row that could
// not be written. A search without hits says so and still writes its
// reports.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;
class TRV_SearchOperation;
class TRV_SearchReport;

class TRV_HbkSearchRunner {
public:
    explicit TRV_HbkSearchRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of its reports.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdSearch();
    int LoadSearchCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunSearch(TRV_HbkContext* context, TRV_SearchOperation* operation);
    int ProcessSearch(TRV_HbkContext* context, TRV_SearchOperation* operation, TRV_List<uint32_t>* dirs,
                      TRV_List<uint32_t>* files, uint32_t inputsMode);
    // "\nSearch Results:\n\n", the column headings ("Size", "File") and one
    // line per result (its size and full path); nothing without results. 0
    // when a result cannot be read.
    int ShowSearchResults(TRV_SearchReport* report);
    // Saves the report once for every report option given (batchInput: the
    // input's name in a batch entry, else ""), counting the files written.
    // 0 when one of them could not be written (its line printed).
    int SaveReportFiles(TRV_SearchReport* report, const std::string& batchInput, uint32_t* saved);
    // Exports the report into the report database. 1 when stored; 0 with
    // the reason printed.
    int SaveReportToDatabase(TRV_SearchReport* report);
    int ApplyScanOptions(TRV_SearchOperation* operation);

private:
    // The rule source of the command line into the settings; 0 (printed)
    // when none is given or it cannot be read.
    int ReadRuleSource(TRV_SearchOperation* operation);

    TRV_HbkTool* m_Tool;
};
