#include "tool/TRV_HbkContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliTestSupport.h"

namespace {

// A saved command that loaded its inputs into the context does not pass
// them on to the next command: the command line's inputs come back.
TEST(HbkContextTest, RestoreGivesBackTheCommandLineInputs)
{
    TRV_HbkContext context(nullptr);
    context.AddInputDir("/line/dir");
    context.AddInputFile("/line/file");
    context.SetInputsMode(1);
    context.SaveCommandLineInputs();

    context.ClearInputs();
    context.AddInputDir("/saved/one");
    context.AddInputDir("/saved/two");
    context.SetInputsMode(0);
    ASSERT_EQ(context.RestoreCommandLineInputs(), 1);
    EXPECT_EQ(Names(context.GetInputDirs()), std::vector<std::string>{"/line/dir"});
    EXPECT_EQ(Names(context.GetInputFiles()), std::vector<std::string>{"/line/file"});
    EXPECT_EQ(context.GetInputsMode(), 1u);

    // No inputs on the command line: the lists come back empty.
    TRV_HbkContext empty(nullptr);
    empty.SaveCommandLineInputs();
    empty.AddInputDir("/saved");
    empty.RestoreCommandLineInputs();
    EXPECT_EQ(empty.GetInputDirs()->Count(), 0u);
}

}  // namespace
