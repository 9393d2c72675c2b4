// The secure sync's guard on local paths made from a server's listing: a
// name that climbs out ("../x"), a directory of the source that is a link
// out of it and the source root itself are refused; a plain name inside is
// taken. (A real server cannot list such names; this is the last line of
// defence behind the transport's own check of listed names.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "rts/TRV_SsyncManager.h"
#include "settings/TRV_SsyncOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

TEST(SsyncManager, LocalPathsFromRemoteNamesStayInTheSource)
{
    TempDir dir;
    const std::string source = dir / "S";
    const std::string outside = dir / "outside";
    std::filesystem::create_directories(source + "/sub");
    std::filesystem::create_directories(outside);
    ASSERT_EQ(symlink(outside.c_str(), (source + "/out").c_str()), 0);
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    user.SetDataDirectory((dir / "state").c_str());
    TRV_SsyncOperation operation(&user);
    operation.SetSourceDirectory(source.c_str());
    operation.SetDestHost("127.0.0.1");
    operation.SetDestDirectory("/remote/tree");
    TRV_SsyncManager engine(&product, &user, &params);
    ReportCapture capture;
    ASSERT_EQ(engine.Init(&operation, "Guard Test"), 1) << (capture.Count() ? capture.Messages().back().Text : "");
    const struct {
        const char* Remote;
        int Safe;
    } cases[] = {
        {"/remote/tree/a.txt", 1},      {"/remote/tree/sub/b.txt", 1}, {"/remote/tree/../x", 0},
        {"/remote/tree/sub/../../x", 0}, {"/remote/tree/out/c.txt", 0}, {"/remote/tree/out", 0},
        {"/remote/tree", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Remote);
        EXPECT_EQ(engine.IsLocalPathSafe(engine.BuildLocalName(c.Remote)), c.Safe);
    }
}

}  // namespace
