#include "fs/TRV_GZFileEx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/TRV_Errors.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

TEST(TRV_GZFileEx, WritesAGzipFileOnlyWhereNothingIs)
{
    TempDir dir;
    std::string data;
    for (int i = 0; i < 300000; ++i)
        data.push_back(static_cast<char>('a' + i % 7));
    const std::string path = dir / "out.gz";
    {
        TRV_GZFileEx gz;
        uint32_t error = 0;
        ASSERT_EQ(gz.Create(path.c_str(), "/some/dir/name.txt", &error), 1);
        ASSERT_EQ(gz.Write(data.data(), 100000, &error), 1);
        ASSERT_EQ(gz.Write(data.data() + 100000, static_cast<uint32_t>(data.size() - 100000), &error), 1);
        ASSERT_EQ(gz.Close(&error), 1);
    }
    EXPECT_EQ(CommandOutput("zcat '" + path + "'"), data);
    EXPECT_EQ(ReadWholeFile(path).substr(10, 9), std::string("name.txt\0", 9));
    TRV_GZFileEx again;
    uint32_t error = 0;
    EXPECT_EQ(again.Create(path.c_str(), nullptr, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    // Never through a symbolic link.
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link.gz");
    TRV_GZFileEx viaLink;
    EXPECT_EQ(viaLink.Create((dir / "link.gz").c_str(), nullptr, &error), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}
