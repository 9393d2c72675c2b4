#include "runners/TRV_HbkCopyRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadCopied(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CopyProgramTest : public ProgramTest {};

uint64_t InodeOf(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// -copy into two destinations given as one argument, then -move: each input
// under its own name, the move's source gone with the directories it
// emptied.
TEST_F(CopyProgramTest, CopyToTwoDestinationsThenMove)
{
    TempDir tmp;
    const std::string in = tmp / "in";
    WriteFile(in + "/a.txt", "alpha");
    WriteFile(in + "/sub/b.txt", "beta");
    const std::string d1 = tmp / "d1";
    const std::string d2 = tmp / "d2";
    ProgramResult copy = Run({"-copy", "-dir", in, "-dest", d1 + ";" + d2});
    EXPECT_EQ(copy.ExitCode, 0) << copy.Output;
    EXPECT_TRUE(Has(copy.Output, "Operation Successfully Completed")) << copy.Output;
    EXPECT_TRUE(Has(copy.Output, "Copied Files")) << copy.Output;
    for (const std::string& d : {d1, d2}) {
        EXPECT_EQ(ReadCopied(d + "/in/a.txt"), "alpha");
        EXPECT_EQ(ReadCopied(d + "/in/sub/b.txt"), "beta");
    }
    const std::string d3 = tmp / "d3";
    ProgramResult move = Run({"-move", "-dir", in, "-dest", d3, "-verify"});
    EXPECT_EQ(move.ExitCode, 0) << move.Output;
    EXPECT_TRUE(Has(move.Output, "Move")) << move.Output;
    EXPECT_EQ(ReadCopied(d3 + "/in/sub/b.txt"), "beta");
    EXPECT_FALSE(fs::exists(in));
}

// A move that copies (two destinations) removes a source only while it is
// what was copied: a file written to while its copy runs keeps the edit in
// the source, said, and the run ends with errors; its unchanged neighbour
// is moved.
TEST_F(CopyProgramTest, AMoveKeepsASourceEditedWhileItIsCopied)
{
    TempDir tmp;
    const std::string in = tmp / "in";
    const std::string big = in + "/big.bin";
    // Sixteen blocks with a pause of 50 ms after each: every copy of it
    // stays open for most of a second after its first bytes, the edit's
    // window however late this test's thread runs again.
    WriteFile(big, std::string(4 << 20, 'o'));
    WriteFile(in + "/small.txt", "small");
    const std::string d1 = tmp / "d1";
    const std::string d2 = tmp / "d2";
    // Once the copy of the large file is under way, its first bytes (read
    // already) are edited, with a time of their own.
    std::thread editor([&] {
        EXPECT_TRUE(test_support::Eventually([&] {
            for (const std::string& d : {d1, d2}) {
                std::error_code ec;
                for (const auto& entry : fs::directory_iterator(d + "/in", ec)) {
                    const std::string name = entry.path().filename().string();
                    if (name.rfind(".big.bin.", 0) == 0 && fs::file_size(entry.path(), ec) > 0)
                        return true;
                }
            }
            return false;
        }));
        std::fstream out(big, std::ios::in | std::ios::out | std::ios::binary);
        out.write("EDITED", 6);
        out.close();
        EXPECT_TRUE(SetUnixTimes(big, 1700000000));
    });
    const ProgramResult move = Run({"-move", "-dir", in, "-dest", d1 + ";" + d2, "-block_delay", "50"});
    editor.join();
    EXPECT_EQ(move.ExitCode, 0) << move.Output;
    EXPECT_TRUE(Has(move.Output, "Cannot Delete File (The file changed while it was copied: kept) " + big + "\n"))
        << move.Output;
    EXPECT_TRUE(Has(move.Output, "Operation Completed With Errors")) << move.Output;
    EXPECT_EQ(ReadCopied(big).substr(0, 7), "EDITEDo");
    EXPECT_FALSE(fs::exists(in + "/small.txt"));
    EXPECT_EQ(ReadCopied(d2 + "/in/small.txt"), "small");
}

// A move within one file system renames an input directory whole, as mv
// does, where the destination has no directory of that name yet; where it
// has one, the files go one by one into it and it stays the directory it
// was. The summary counts the files moved either way, and their rate.
TEST_F(CopyProgramTest, MoveWithinOneFileSystemRenamesTheDirectoryWhole)
{
    const struct {
        const char* Name;
        bool DestThere;
        bool Whole;
    } cases[] = {
        {"a new destination", false, true},
        {"a destination directory that is there", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir tmp;
        const std::string in = tmp / "in";
        WriteFile(in + "/a.txt", "alpha");
        WriteFile(in + "/sub/b.txt", "beta");
        WriteFile(in + "/sub/deep/c.txt", "gamma");
        const std::string dest = tmp / "dest";
        fs::create_directories(dest);
        if (c.DestThere)
            WriteFile(dest + "/in/there.txt", "kept");
        const uint64_t source = InodeOf(in);
        const uint64_t before = InodeOf(dest + "/in");
        const ProgramResult move = Run({"-move", "-dir", in, "-dest", dest});
        EXPECT_EQ(move.ExitCode, 0) << move.Output;
        EXPECT_TRUE(Has(move.Output, "Total Files        - 3\n")) << move.Output;
        EXPECT_TRUE(Has(move.Output, "Copied Files       - 3\n")) << move.Output;
        // A run quicker than a millisecond still has a rate for its files.
        EXPECT_FALSE(Has(move.Output, "Performance        - 0 Files/Sec")) << move.Output;
        EXPECT_EQ(ReadCopied(dest + "/in/sub/deep/c.txt"), "gamma");
        EXPECT_FALSE(fs::exists(in));
        EXPECT_EQ(InodeOf(dest + "/in"), c.Whole ? source : before);
        if (c.DestThere) {
            EXPECT_EQ(ReadCopied(dest + "/in/there.txt"), "kept");
        }
    }
}

TEST_F(CopyProgramTest, RefusalsExitWithOne)
{
    TempDir tmp;
    const std::string in = tmp / "in";
    WriteFile(in + "/a.txt", "alpha");
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    };
    const std::vector<Case> cases = {
        {{"-copy", "-dir", in}, "Destination directory is missing."},
        {{"-copy", "-dir", in, "-dest", in}, "The destination directory is specified as an input."},
        {{"-copy", "-dir", in, "-dest", in + "/inner/deeper"},
         "The destination directory is located in a source directory."},
        {{"-copy", "-dir", in, "-dest", tmp.Path()},
         "One or more source directories located in the destination directory."},
        {{"-copy", "-file", in + "/a.txt", "-dest", in},
         "One or more source files located in the destination directory."},
        {{"-move", "-dest", tmp / "d"}, "No source directories or files specified."},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n" << result.Output;
    }
    EXPECT_FALSE(fs::exists(in + "/inner"));
    EXPECT_EQ(ReadCopied(in + "/a.txt"), "alpha");
}

// A copy made as root without -copy_owner belongs to root: the run says how
// many entries (files and directories) did not keep their owner or group,
// counting only those whose owner or group the copy did not get; with the
// option nothing is said and the owners are kept. The same holds for -sync.
TEST_F(CopyProgramTest, OwnersNotKeptAreSaid)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (chown)";
    TempDir tmp;
    const std::string s = tmp / "src";
    WriteFile(s + "/theirs.txt", "a");
    WriteFile(s + "/group.txt", "b");
    WriteFile(s + "/sub/root.txt", "c");
    WriteFile(s + "/mine/root.txt", "d");
    ASSERT_EQ(chown((s + "/theirs.txt").c_str(), 1234, 1235), 0);
    ASSERT_EQ(chown((s + "/group.txt").c_str(), 0, 42), 0);
    ASSERT_EQ(chown((s + "/sub").c_str(), 1234, 1235), 0);
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        const char* Said;  // nullptr: nothing said
    } cases[] = {
        {"copy", {"-copy", "-dir", s, "-dest", tmp / "c1"}, "Owners and Groups Not Kept - 3 entries; -copy_owner keeps them"},
        {"copy -copy_owner", {"-copy", "-dir", s, "-dest", tmp / "c2", "-copy_owner"}, nullptr},
        {"sync", {"-sync", "-source", s, "-dest", tmp / "c3"}, "Owners and Groups Not Kept - 3 entries; -copy_owner keeps them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        if (c.Said) {
            EXPECT_TRUE(Has(result.Output, c.Said)) << result.Output;
        } else {
            EXPECT_FALSE(Has(result.Output, "Owners and Groups Not Kept")) << result.Output;
        }
    }
    struct stat st {};
    ASSERT_EQ(stat((tmp / "c2/src/theirs.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 1235u);
}
