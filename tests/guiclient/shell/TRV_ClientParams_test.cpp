// The desktop client's command line, as a user types it: "-help" and
// "--help" print the usage and start nothing; an option the client does not
// read, a word before any option, a port that is no port, an option given
// twice or without its value stops the start with a plain message instead
// of opening the window as if it had not been typed.
#include "shell/TRV_ClientParams.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ProgramRunner.h"
#include "support/TempDir.h"

TEST(ClientParams, HelpPrintsTheUsageAndAnUnknownWordIsRefused)
{
    TempDir dir;
    struct Case {
        std::vector<std::string> Args;
        int ExitCode;
        std::string Output;
    } cases[] = {
        {{"-help"}, 0, "Usage: hbkgui [-host <Host>] [-port <Port>] [-user <User Name>] [-conf_name <Name>]\n"},
        {{"--help"}, 0, "  -monitors_mode          Opens the disk space monitors window alone.\n"},
        {{"-monitors_mode", "-help"}, 0, "Usage: hbkgui"},
        {{"-hlep"}, 1, "hbkgui: unknown option -hlep\nUse 'hbkgui -help' for the options.\n"},
        {{"-host", "localhost", "-prot", "8094"}, 1, "hbkgui: unknown option -prot\n"},
        {{"report.qrp"}, 1, "hbkgui: 'report.qrp' follows no option\n"},
        // A mistyped port, an option twice or one without its value is
        // refused as the server refuses it, not read as another.
        {{"-port", "2436x"}, 1, "hbkgui: invalid port - 2436x\n"},
        {{"-port", "70000"}, 1, "hbkgui: invalid port - 70000\n"},
        {{"-port", "24350", "stray"}, 1, "hbkgui: invalid port - 24350 stray\n"},
        {{"-port", "8094", "-port", "8095"}, 1, "hbkgui: the option -port is given twice\n"},
        {{"-host"}, 1, "hbkgui: the option -host needs a value: -host <Host>\n"},
        {{"-host", "-port", "8094"}, 1, "hbkgui: the option -host needs a value: -host <Host>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.back());
        ProgramRun run;
        run.Args = c.Args;
        run.Env = {{"HOME", dir.Path()},
                   {"XDG_CONFIG_HOME", dir / "config"},
                   {"XDG_RUNTIME_DIR", dir.Path()},
                   {"HARBROOK_STATE_DIR", dir.Path()},
                   {"QT_QPA_PLATFORM", "offscreen"}};
        run.TimeoutSeconds = 20;
        const ProgramResult result = RunProgram(HBK_GUI_PROGRAM, run);
        EXPECT_EQ(result.ExitCode, c.ExitCode) << result.Output;
        EXPECT_NE(result.Output.find(c.Output), std::string::npos) << result.Output;
    }
}

// The options the client's own windows pass on (a detached report viewer)
// pass the check.
TEST(ClientParams, TheDetachedViewersOptionsPass)
{
    std::vector<std::string> words = {"hbkgui", "-vdr", "12", "-conf_name", "harbrook", "-host", "", "-port", "0",
                                      "-user", "", "-screen", "1"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    std::string refusal;
    EXPECT_EQ(CheckClientParams(static_cast<int>(argv.size()), argv.data(), &refusal), 1) << refusal;
}
