/*
 * Compares pairs of directory trees that start out equal and then differ by at most one change.
 * Each row of the table names the change and the result expected with both switches off and with
 * both on. The loop builds fresh trees for it, applies the change to the second and runs both
 * comparisons. The text describing the difference must be empty exactly when the strict comparison
 * finds the trees equal.
 */
#include "digest/TRV_DirSignature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TempDir.h"

namespace {

// Two equal trees, then one change to the second: whether the comparison
// (with and without its switches) sees it.
struct DirSignatureCase {
    const char* Name;
    std::function<void(const std::string& copy)> Change;
    // 1 where the trees should count as equal, 0 where a difference should be found.
    int SameWithoutSwitches;
    int SameWithSwitches;
};

void MakeSignatureTree(const std::string& root)
{
    std::filesystem::create_directories(root + "/sub/deep");
    std::ofstream(root + "/a.txt") << "alpha";
    std::ofstream(root + "/.hidden") << "h";
    std::ofstream(root + "/sub/deep/b.bin") << std::string(5000, 'b');
    // Set after the files are written, because adding an entry changes a directory's time. Both
    // trees get the same second, so these directory times agree until a case alters one.
    struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimes((root + "/sub/deep").c_str(), times);
    utimes((root + "/sub").c_str(), times);
}

TEST(TRV_DirSignature, SeesWhatDiffers)
{
    // "alphA" keeps the length of "alpha", so the size alone can't tell the two apart. Mode and
    // directory time are the two changes that count only with the switches on.
    const DirSignatureCase cases[] = {
        {"equal", [](const std::string&) {}, 1, 1},
        {"contents", [](const std::string& c) { std::ofstream(c + "/a.txt") << "alphA"; }, 0, 0},
        {"size", [](const std::string& c) { std::ofstream(c + "/sub/deep/b.bin") << "short"; }, 0, 0},
        {"extra file", [](const std::string& c) { std::ofstream(c + "/sub/extra") << ""; }, 0, 0},
        {"missing hidden", [](const std::string& c) { std::filesystem::remove(c + "/.hidden"); }, 0, 0},
        {"extra directory", [](const std::string& c) { std::filesystem::create_directory(c + "/sub/new"); }, 0, 0},
        {"link for file",
         [](const std::string& c) {
             std::filesystem::remove(c + "/a.txt");
             std::filesystem::create_symlink(c + "/.hidden", c + "/a.txt");
         },
         0, 0},
        {"read-only", [](const std::string& c) { chmod((c + "/a.txt").c_str(), 0444); }, 1, 0},
        {"directory time",
         [](const std::string& c) {
             struct timeval times[2] = {{1200000000, 0}, {1200000000, 0}};
             // Changes nothing but the times of sub, so the plain comparison must still call the
             // trees equal.
             utimes((c + "/sub").c_str(), times);
         },
         1, 0},
    };
    for (const DirSignatureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new directory for each case, so no change is carried into the next.
        TempDir dir;
        MakeSignatureTree(dir / "one");
        MakeSignatureTree(dir / "two");
        c.Change(dir / "two");
        TRV_DirSignature plain(0, 0);
        EXPECT_EQ(plain.CompareDirectories((dir / "one").c_str(), (dir / "two").c_str()), c.SameWithoutSwitches)
            << plain.GetDifference();
        TRV_DirSignature strict(1, 1);
        EXPECT_EQ(strict.CompareDirectories((dir / "one").c_str(), (dir / "two").c_str()), c.SameWithSwitches)
            << strict.GetDifference();
        EXPECT_EQ(strict.GetDifference().empty(), c.SameWithSwitches == 1);
    }
    TRV_DirSignature signature(0, 0);
    // Two missing directories give 0; they do not count as equal.
    EXPECT_EQ(signature.CompareDirectories("/nonexistent/one", "/nonexistent/two"), 0);
}

}  // namespace
