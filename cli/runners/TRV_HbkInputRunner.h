// TRV_HbkInputRunner: the inputs a local operation of the command-line
// utility runs on, as the command line asks. "-server HOSTS" or "-network"
// runs on the hosts' shares (their mount points here): one run per share
// with "-batch", else one run over all of them. "-batch" alone runs once per
// input directory (the command line's, else the directories the settings
// hold), pausing a second between runs; otherwise one run over the command
// line's directories and files. Paths are used as given (case matters).
// Main thread.
//
// With logHostErrors, finding no host under "-network" is reported to the
// error reporter instead of the console.
//
// Every input directory and file of a run is checked first: one that does
// not exist, is of the other kind, or (a directory) cannot be listed ends
// the run with a plain message and 0.
//
// Result: 0 as soon as the shares cannot be found, an input is refused or
// a run gives 0, else 1 (or the single run's result).
#pragma once

#include <cstdint>
#include <functional>

#include "containers/TRV_List.h"

class TRV_HbkContext;
class TRV_HbkTool;

class TRV_HbkInputRunner {
public:
    // One run of the operation over these directories and files.
    using Process = std::function<int(TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files)>;

    static int Run(TRV_HbkTool* tool, TRV_HbkContext* context, const TRV_List<uint32_t>* settingsInputs,
                   const Process& process, int logHostErrors = 0);
    // The input check; 0 with the message printed.
    static int CheckInputs(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files);

private:
    static int RunOnShares(TRV_HbkTool* tool, TRV_HbkContext* context, const char* hosts, const Process& process);
};
