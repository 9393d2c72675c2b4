#include "fs/TRV_FileLink.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

// Links are made only where nothing is; a rename over a name replaces it in
// one step.
TEST(TRV_FileLink, LinksNeverReplaceAndRenameOverDoes)
{
    TempDir dir;
    const std::string file = dir.WriteFile("file", "data");
    const std::string taken = dir.WriteFile("taken", "keep");
    uint32_t error = 0;
    EXPECT_EQ(TRV_CreateSymbolicLink(file.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(TRV_CreateHardLink(file.c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ReadWholeFile(taken), "keep");
    ASSERT_EQ(TRV_CreateHardLink(file.c_str(), (dir / "hard").c_str(), &error), 1);
    ASSERT_EQ(TRV_CreateSymbolicLink(file.c_str(), (dir / "soft").c_str(), &error), 1);
    EXPECT_EQ(std::filesystem::read_symlink(dir / "soft").string(), file);
    ASSERT_EQ(TRV_RenameOver((dir / "hard").c_str(), taken.c_str(), &error), 1);
    struct stat a {}, b {};
    ASSERT_EQ(stat(file.c_str(), &a), 0);
    ASSERT_EQ(stat(taken.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(TRV_RenameOver((dir / "missing").c_str(), taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(TRV_CreateHardLink(nullptr, taken.c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

// A link copied as a link: its target text and times at the new name,
// replacing what is there only when asked, and nothing but a link taken.
TEST(TRV_FileLink, CopyLinkToKeepsALinkAsALink)
{
    TempDir dir;
    const std::string file = dir.WriteFile("file", "content");
    const std::string link = dir / "link";
    ASSERT_EQ(symlink("file", link.c_str()), 0);
    const struct timespec times[2] = {{1600000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

    uint32_t error = 0;
    const std::string copy = dir / "copy";
    ASSERT_EQ(TRV_CopyLinkTo(link.c_str(), copy.c_str(), 0, &error), 1) << error;
    std::string target;
    ASSERT_EQ(TRV_ReadSymbolicLink(copy.c_str(), &target, &error), 1);
    EXPECT_EQ(target, "file");
    struct stat st {};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);

    // An existing name: refused without replace, replaced with it.
    const std::string other = dir.WriteFile("other", "kept");
    EXPECT_EQ(TRV_CopyLinkTo(link.c_str(), other.c_str(), 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ALREADY_EXISTS);
    {
        std::ifstream in(other);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept");
    }
    ASSERT_EQ(TRV_CopyLinkTo(link.c_str(), other.c_str(), 1, &error), 1) << error;
    ASSERT_EQ(TRV_ReadSymbolicLink(other.c_str(), &target, &error), 1);
    EXPECT_EQ(target, "file");

    // A regular file is no link; no temporary is left behind either way.
    EXPECT_EQ(TRV_CopyLinkTo(file.c_str(), (dir / "new").c_str(), 1, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
    EXPECT_EQ(TRV_ReadSymbolicLink(file.c_str(), &target, &error), 0);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 4);  // file, link, copy, other
}
