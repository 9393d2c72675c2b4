// The ends of a run compared by what they resolve to: two spellings of one
// tree, a path through a link to it, a path not made yet inside it; and an
// end that is a link however it is spelled. A bind mount needs a mount
// namespace: the utility's end-to-end tests cover it.
#include "fs/TRV_TreeOverlap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class TreeOverlapTest : public ::testing::Test {
protected:
    TreeOverlapTest() : m_Root(fs::canonical(m_Dir.Path()).string())
    {
        fs::create_directories(m_Root + "/tree/sub/deep");
        fs::create_directories(m_Root + "/other");
        fs::create_directory_symlink(m_Root + "/tree", m_Root + "/lnk");
        fs::create_directory_symlink(m_Root + "/tree/sub", m_Root + "/other/into");
    }

    TempDir m_Dir;
    std::string m_Root;
};

TEST_F(TreeOverlapTest, InsideByIdentity)
{
    struct Case {
        std::string Path;
        std::string Directory;
        int Inside;
        int Overlap;  // either way
    };
    const std::string r = m_Root;
    const Case cases[] = {
        {r + "/tree", r + "/tree", 1, 1},
        {r + "/tree/sub/deep", r + "/tree", 1, 1},
        {r + "/tree/new/not/made", r + "/tree", 1, 1},       // lies where its deepest directory does
        {r + "/other/into/deep", r + "/tree", 1, 1},         // through a link to a directory of the tree
        {r + "/other/into/new", r + "/tree/sub", 1, 1},
        {r + "/lnk/sub", r + "/tree", 1, 1},
        {r + "/tree", r + "/tree/sub", 0, 1},
        {r + "/other", r + "/tree", 0, 0},
        {r + "/tree", r + "/tree/missing", 0, 1},           // a directory not made yet holds nothing
        {r + "/treeX", r + "/tree", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_IsTreeInside(c.Path.c_str(), c.Directory.c_str()), c.Inside) << c.Path << " in " << c.Directory;
        EXPECT_EQ(TRV_IsTreeOverlap(c.Directory.c_str(), c.Path.c_str()), c.Overlap) << c.Path;
    }
    struct stat st {};
    ASSERT_EQ(stat((r + "/tree").c_str(), &st), 0);
    EXPECT_EQ(TRV_IsTreeAncestor(st.st_dev, st.st_ino, (r + "/other/into/deep").c_str()), 1);
    EXPECT_EQ(TRV_IsTreeAncestor(st.st_dev, st.st_ino, (r + "/other").c_str()), 0);
}

TEST_F(TreeOverlapTest, AnEndThatIsALinkWhateverItsSpelling)
{
    struct Case {
        std::string Path;
        int Link;
    };
    const std::string r = m_Root;
    const Case cases[] = {
        {r + "/lnk", 1},          {r + "/lnk/", 1},       {r + "/lnk/.", 1},   {r + "/lnk/./", 1},
        {r + "/lnk/sub/..", 1},   {r + "/lnk/sub", 0},    {r + "/tree", 0},    {r + "/tree/.", 0},
        {r + "/other/into/..", 0}, {r + "/missing/.", 0},
    };
    for (const Case& c : cases) {
        std::string link;
        EXPECT_EQ(TRV_EndsInSymbolicLink(c.Path.c_str(), &link), c.Link) << c.Path;
        EXPECT_EQ(link, c.Link ? r + "/lnk" : std::string()) << c.Path;
    }
}

}  // namespace
