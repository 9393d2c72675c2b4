#include <gtest/gtest.h>

#include "common/TRV_NetworkLocation.h"

namespace {

TEST(NetworkLocation, SharePathsInEitherSeparator)
{
    struct Case {
        const char* Path;
        int Expected;
    } cases[] = {
        {"//nas/share", 1},
        {"//nas/share/deep/dir", 1},
        {"\\\\nas\\share", 1},
        {"\\\\nas\\share\\dir", 1},
        {"smb://nas/share", 1},
        {"/srv/data", 0},
        {"\\srv", 0},
        {"relative/dir", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_IsNetworkLocation(c.Path), c.Expected) << (c.Path ? c.Path : "(null)");
}

}  // namespace
