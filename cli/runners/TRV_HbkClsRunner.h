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
// Results: 1 when the run reached the run frame (whatever its final
// status); 0 for every failure before it, a failed engine report save, and
// a failed batch or share run.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_ClsOperation;
class TRV_ClsReport;
class TRV_ClsResultsModule;
class TRV_Command;
class TRV_HbkContext;
class TRV_HbkPathHash;
class TRV_HbkTool;

class TRV_HbkClsRunner {
public:
    explicit TRV_HbkClsRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdClassify();
    int LoadClassifyCommand(TRV_HbkContext* context, TRV_Command* command);
    int RunClassify(TRV_HbkContext* context, TRV_ClsOperation* operation);
    int ProcessClassify(TRV_HbkContext* context, TRV_ClsOperation* operation, TRV_List<uint32_t>* dirs,
                        TRV_List<uint32_t>* files, uint32_t inputsMode);
    int ApplyScanOptions(TRV_ClsOperation* operation);
    // Saves the report in the format of the first report option given.
    // 1 when a file was written.
    int SaveReportFile(TRV_ClsReport* report);
    // Exports the report into the report database. 1 when stored.
    int SaveReportToDatabase(TRV_ClsReport* report);
    // Writes one class definition per class of the "Unknown Files" group.
    int ExportUnknownClasses(TRV_ClsResultsModule* results, const char* fileName);
    // Copies up to five sample files per class into "<directory>/<class>".
    int ExportFileSamples(const TRV_HbkPathHash* paths, TRV_ClsResultsModule* results, const char* directory);

private:
    void CopyReportOptions(TRV_ClsReport* report, int native);

    TRV_HbkTool* m_Tool;
};
