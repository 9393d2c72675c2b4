// TRV_HbkHashRunner: the hash signatures command of the utility ("-hash",
// and saved commands of type 5). It runs TRV_HashManager once on the inputs
// (every processor a worker by default) in the console run frame, lists one
// signature per file ("%-8ld %s %s": index, upper-case hexadecimal digest
// or "!!! Error Accessing File !!!", full name) unless "-no_results", and
// saves the report files the command line or the saved command asks for
// ("-save_report" writes the native report file, which reloads). Bound to
// the tool; main thread.
//
// Results: 1 when the run completed (with or without errors) or was stopped
// by the user and every report asked for was written; 0 for a failure
// before the run, a failed or aborted run, and a report that could not be
// written.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_Command;
class TRV_HashOperation;
class TRV_HbkContext;
class TRV_HbkTool;
struct TRV_HbkReportTexts;

class TRV_HbkHashRunner {
public:
    explicit TRV_HbkHashRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // Report word "Hash Signatures".
    static const TRV_HbkReportTexts kReportTexts;

    int CmdHash();
    int LoadHashCommand(TRV_HbkContext* context, TRV_Command* command);
    int ProcessHash(TRV_HbkContext* context, TRV_HashOperation* operation, TRV_List<uint32_t>* dirs,
                    TRV_List<uint32_t>* files);

private:
    TRV_HbkTool* m_Tool;
};
