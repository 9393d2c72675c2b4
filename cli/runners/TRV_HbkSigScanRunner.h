// TRV_HbkSigScanRunner: the hash signature scan command of the utility
// ("scan_dups"): the settings from their defaults and the command line (the
// process options, the required data directory), then one run of the scan
// engine on the inputs in the run frame, whose status line, final status
// and status fields are its only output. Main thread.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_HbkContext;
class TRV_HbkTool;
class TRV_SDupOperation;

class TRV_HbkSigScanRunner {
public:
    explicit TRV_HbkSigScanRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdSignatureScan();
    // The settings of a run from the command line: as many workers and
    // scanners as the machine has processors unless -workers or -scanners
    // say otherwise, and the data directory, which must exist. 0 with the
    // message printed.
    int ParseSettings(TRV_SDupOperation* operation);
    int ProcessSignatureScan(TRV_HbkContext* context, TRV_SDupOperation* operation, TRV_List<uint32_t>* dirs,
                             TRV_List<uint32_t>* files, uint32_t inputsMode);

private:
    TRV_HbkTool* m_Tool;
};
