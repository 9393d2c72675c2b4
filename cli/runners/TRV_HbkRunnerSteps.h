// TRV_HbkRunnerSteps: the steps every analysis runner of the command-line
// utility takes the same way around its own work - running a saved command
// (its settings read back from the command's data), running on the inputs
// the command line asks for (servers, network, batch or one run, through
// TRV_HbkInputRunner), and the first check of a run. A runner supplies its
// settings class and its one run on inputs. Static members only; main
// thread.
#pragma once

#include <cstdint>
#include <cstdio>

#include "commands/TRV_Command.h"
#include "containers/TRV_List.h"
#include "runners/TRV_HbkInputRunner.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

class TRV_HbkRunnerSteps {
public:
    // Reads the settings of a saved command and runs them under the
    // command's name; "Error loading WHAT command - NAME" and 0 when its
    // data is not such settings. run: int(Settings*).
    template <class Settings, class Run>
    static int LoadSavedCommand(TRV_HbkTool* tool, TRV_Command* command, const char* what, Run run)
    {
        Settings settings(tool->GetUserConfig());
        if (!settings.Deserialize(command->GetData())) {
            printf("Error loading %s command - %s\n", what, command->GetName());
            return 0;
        }
        settings.SetCommandName(command->GetName());
        return run(&settings);
    }

    // Runs once per set of inputs the command line asks for, with the
    // context's inputs mode. process: int(dirs, files, inputsMode).
    template <class Settings, class Process>
    static int RunOnInputs(TRV_HbkTool* tool, TRV_HbkContext* context, Settings* settings, Process process,
                           int logHostErrors = 0)
    {
        auto once = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files) {
            return process(dirs, files, context->GetInputsMode());
        };
        return TRV_HbkInputRunner::Run(tool, context, settings->GetInputs(), once, logHostErrors);
    }

    // 1 when the run has an input directory or file; else 0 with "No input
    // directories or files specified." and the options that name them.
    static int HasInputs(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files)
    {
        if ((dirs && dirs->Count()) || (files && files->Count()))
            return 1;
        printf("No input directories or files specified.\n%s\n", kInputOptions);
        return 0;
    }
    static constexpr const char* kInputOptions = "Name them with -dir DIR ..., -file FILE ... or -input_list FILE.";
};
