// TRV_HbkClsRunner: the file classification of the command-line utility
// ("-classify", and saved commands of type 2). It builds the settings from
// the defaults (or a saved command), selects the mode (servers, network,
// batch of directories, or one run), runs TRV_ClsManager with the named or
// the first loaded plug-in in the console run frame, and after a plain
// classification prints the results, saves a report file and exports the
// report into the report database; it also exports the classes of unknown
// files as class definitions ("exp_uns") or collects sample files per class
// ("efs"). Bound to the tool; main thread.
//
// Results: 1 when the classification completed, with or without errors,
// or was stopped by the user, and every report asked for was written; 0 for
// every failure before the run, a classification that failed or was
// aborted, a report file or database row that could not be written, a
// failed engine report save, and a failed batch or share run.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_ClsOperation;
class TRV_ClsReport;
class TRV_ClsResultsModule;
class TRV_Command;
class TRV_HbkContext;
class TRV_HbkPathHash;
class TRV_HbkTool;
struct TRV_HbkReportTexts;

class TRV_HbkClsRunner {
public:
    explicit TRV_HbkClsRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The report word, messages and report mode of its reports.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdClassify();
    int LoadClassifyCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunClassify(TRV_HbkContext* context, TRV_ClsOperation* operation);
    int ProcessClassify(TRV_HbkContext* context, TRV_ClsOperation* operation, TRV_List<uint32_t>* dirs,
                        TRV_List<uint32_t>* files, uint32_t inputsMode);
    int ApplyScanOptions(TRV_ClsOperation* operation);
    // Saves the report once for every report option given (batchInput: the
    // input's name in a batch entry, else ""), counting the files written.
    // 0 when one of them could not be written (its line printed).
    int SaveReportFiles(TRV_ClsReport* report, const std::string& batchInput, uint32_t* saved);
    // Exports the report into the report database. 1 when stored; 0 with
    // the reason printed.
    int SaveReportToDatabase(TRV_ClsReport* report);
    // Writes one class definition per class of the "Unknown Files" group.
    int ExportUnknownClasses(TRV_ClsResultsModule* results, const char* fileName);
    // Copies up to five sample files per class into "<directory>/<class>".
    int ExportFileSamples(const TRV_HbkPathHash* paths, TRV_ClsResultsModule* results, const char* directory);

private:
    TRV_HbkTool* m_Tool;
};
