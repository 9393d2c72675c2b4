// Deletions stay on their tree's own mounts: a tmpfs, a bind mount of a
// directory elsewhere (the same device as the tree) and a file bind-mounted
// over one of the tree's own (as a container is handed a host's file)
// below what a run deletes, wipes or moves are left whole, and the run says
// which it left ("Mount Points Left"), engine by engine, as rm
// --one-file-system leaves them. Each case mounts in a mount namespace of
// its own: nothing it mounts is seen elsewhere or outlives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/BindMount.h"
#include "support/Eventually.h"
#include "support/PrivateMounts.h"
#include "support/ScratchMount.h"

namespace {

namespace fs = std::filesystem;

class MountsProgramTest : public ProgramTest {};

// The paths of the output's "Mount Points Left  - N: a, b ..." line, sorted
// (its count first); empty when there is none.
std::vector<std::string> MountPointsLeftIn(const std::string& output)
{
    const std::string field = "Mount Points Left  - ";
    const size_t at = output.find(field);
    if (at == std::string::npos)
        return {};
    const size_t end = output.find('\n', at);
    const std::string text = output.substr(at + field.size(), end - at - field.size());
    const size_t colon = text.find(": ");
    std::vector<std::string> paths;
    for (size_t from = colon + 2; colon != std::string::npos && from <= text.size();) {
        const size_t comma = text.find(", ", from);
        paths.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 2;
    }
    std::sort(paths.begin(), paths.end());
    paths.insert(paths.begin(), colon == std::string::npos ? text : text.substr(0, colon));
    return paths;
}

}  // namespace

TEST_F(MountsProgramTest, DeletionsLeaveWhatIsMountedBelowTheirTree)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounts need root";
    struct Case {
        const char* What;
        // TREE, EMPTY, SOURCE, DEST (DEST/ as a directory, DESTS with a
        // second one) and FILE stand for their paths.
        std::vector<std::string> Args;
        const char* Xml;  // the command FILE holds ("" for none; TREE and DEST in it too)
        int Kept;         // of the tree's two equal files, how many stay in their place
        int RealTime;     // the mounts appear below TREE/d while it runs
        int TwoWay = 0;   // a first run pairs the sides, then EMPTY loses what TREE is to lose
        int BothSides = 0;  // EMPTY holds the mounted directories too (empty): the run goes into them
    };
    const Case cases[] = {
        // A mirror or two-way run whose source is empty is asked for.
        {"sync SD",
         {"-sync", "-source", "EMPTY", "-dest", "TREE", "-sync_mode", "SD", "-sync_allow_emptied", "-no_progress"},
         "", 0, 0},
        {"sync SD with the mounted directories on both sides",
         {"-sync", "-source", "EMPTY", "-dest", "TREE", "-sync_mode", "SD", "-sync_allow_emptied", "-no_progress"},
         "", 0, 0, 0, 1},
        {"sync two-way",
         {"-sync", "-source", "EMPTY", "-dest", "TREE", "-sync_mode", "STW", "-sync_allow_emptied", "-no_progress"},
         "", 0, 0, 1},
        {"delete", {"-delete", "-dir", "TREE", "-confirm", "-no_progress"}, "", 0, 0},
        {"delete with wiping", {"-delete", "-dir", "TREE", "-wipe", "-confirm", "-no_progress"}, "", 0, 0},
        {"organizing DELETE with wiping", {"-execute", "FILE", "-no_progress"},
         "<organize name='Shred'>\n  <inputs mode='SAVED-LIST'><dir>TREE</dir></inputs>\n"
         "  <process><do-wipe>yes</do-wipe></process>\n"
         "  <action name='Texts'><rules><extension>txt</extension></rules><do>DELETE</do></action>\n"
         "</organize>\n",
         0, 0},
        {"organizing DELETE", {"-execute", "FILE", "-no_progress"},
         "<organize name='Tidy Up'>\n  <inputs mode='SAVED-LIST'><dir>TREE</dir></inputs>\n"
         "  <action name='Texts'><rules><extension>txt</extension></rules><do>DELETE</do></action>\n"
         "</organize>\n",
         0, 0},
        {"duplicates DELETE", {"-execute", "FILE", "-dir", "TREE", "-no_progress"},
         "<duplicates name='Clean Up'>\n  <inputs mode='USER-PARAMS'></inputs>\n"
         "  <actions mode='EXECUTE'>\n    <action>\n      <original mode='MTIME'>NEWEST</original>\n"
         "      <do>DELETE</do>\n    </action>\n  </actions>\n</duplicates>\n",
         1, 0},
        {"real-time sync", {"-rtsync", "-source", "SOURCE", "-dest", "TREE"}, "", 0, 1},
        // The tree renamed whole would carry its mounts along: file by file.
        {"move", {"-move", "-dir", "TREE", "-dest", "DEST", "-no_progress"}, "", 0, 0},
        {"move to two destinations", {"-move", "-dir", "TREE", "-dest", "DESTS", "-no_progress"}, "", 0, 0},
        {"compressed move", {"-execute", "FILE", "-no_progress"},
         "<move name='Zip Away'>\n  <inputs mode='SAVED-LIST'><dir>TREE</dir></inputs>\n"
         "  <dest-dirs><dir>DEST</dir></dest-dirs>\n  <process><compressed-copy>yes</compressed-copy></process>\n"
         "</move>\n",
         0, 0},
        {"compression -move", {"-compress", "-dir", "TREE", "-dest", "DEST/", "-move", "-no_progress"}, "", 0, 0},
        {"compression -move beside each file",
         {"-compress", "-dir", "TREE", "-dest", "DEST/", "-dest_mode", "4", "-move", "-no_progress"}, "", 0, 0},
        {"organizing MOVE-TO", {"-execute", "FILE", "-no_progress"},
         "<organize name='Move Out'>\n  <inputs mode='SAVED-LIST'><dir>TREE</dir></inputs>\n"
         "  <action name='Texts'><rules><extension>txt</extension></rules><do mode='MOVE-TO'>DEST</do></action>\n"
         "</organize>\n",
         0, 0},
        {"organizing COMPRESS", {"-execute", "FILE", "-no_progress"},
         "<organize name='Shrink'>\n  <inputs mode='SAVED-LIST'><dir>TREE</dir></inputs>\n"
         "  <action name='Texts'><rules><extension>txt</extension></rules><do>COMPRESS</do></action>\n"
         "</organize>\n",
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PrivateMounts own;
        if (!own.Active())
            GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
        const std::string base = m_Dir / c.What;
        const std::string tree = base + "/tree";
        const std::string other = base + "/other";
        const std::string source = base + "/source";
        const std::string file = base + "/command.xml";
        const std::string dest = base + "/dest";
        fs::create_directories(base + "/empty");
        if (c.BothSides) {
            fs::create_directories(base + "/empty/bnd");
            fs::create_directories(base + "/empty/mnt");
        }
        fs::create_directories(dest);
        fs::create_directories(base + "/dest2");
        for (const char* name : {"b1.txt", "b2.txt", "b3.txt"})
            WriteFile(other + "/" + name, "same");
        // The file bind-mounted over the tree's bf.txt: its data is kept
        // byte for byte (never wiped, deleted or moved away).
        const std::string precious = base + "/precious.txt";
        WriteFile(precious, "precious source data");
        // Where the mounts go: the tree, or a directory of it the real-time
        // sync made and then deletes.
        const std::string at = c.RealTime ? tree + "/d" : tree;
        if (c.RealTime) {
            WriteFile(source + "/d/top.txt", "same");
            WriteFile(source + "/d/copy.txt", "same");
            WriteFile(source + "/d/bf.txt", "own");
            fs::create_directories(tree);
        } else {
            WriteFile(tree + "/top.txt", "same");
            WriteFile(tree + "/copy.txt", "same");
            WriteFile(tree + "/bf.txt", "own");
            ASSERT_TRUE(SetUnixTimes(tree + "/copy.txt", 1500000000));
        }
        std::unique_ptr<ScratchMount> memory;
        std::unique_ptr<BindMount> bound;
        std::unique_ptr<BindMount> boundFile;
        bool mounted = false;
        auto mountBelow = [&] {
            memory = std::make_unique<ScratchMount>(at + "/mnt");
            fs::create_directories(at + "/bnd");
            bound = std::make_unique<BindMount>(other, at + "/bnd");
            boundFile = std::make_unique<BindMount>(precious, at + "/bf.txt");
            mounted = memory->Mounted() && bound->Mounted() && boundFile->Mounted();
            if (mounted) {
                for (const char* name : {"m1.txt", "m2.txt", "m3.txt"})
                    WriteFile(at + "/mnt/" + name, "same");
            }
        };
        std::vector<std::string> args;
        for (std::string arg : c.Args) {
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"TREE", tree},
                                             {"EMPTY", base + "/empty"},
                                             {"SOURCE", source},
                                             {"DEST", dest},
                                             {"DEST/", dest + "/"},
                                             {"DESTS", dest + ";" + base + "/dest2"},
                                             {"FILE", file}}) {
                if (arg == word)
                    arg = path;
            }
            args.push_back(arg);
        }
        if (*c.Xml) {
            std::string xml = c.Xml;
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"TREE", tree}, {"DEST", dest}}) {
                for (size_t at = xml.find(word); at != std::string::npos; at = xml.find(word, at + path.size()))
                    xml.replace(at, word.size(), path);
            }
            WriteFile(file, xml);
        }
        ProgramResult result;
        if (c.RealTime) {
            // The directory copied, the mounts made below its copy, a file
            // made in the source's bnd and copied into the bound directory,
            // then that file deleted and the directory deleted from the
            // source: its copy goes, the mounts and what they show stay. A
            // later file copied across shows the deletions are done.
            fs::create_directories(source + "/d/bnd");
            result = Run(args, "Please Wait, Operation In Progress ...", [&] {
                ASSERT_TRUE(test_support::Eventually(
                    [&] { return fs::exists(at + "/copy.txt") && fs::exists(at + "/bf.txt"); }));
                mountBelow();
                if (!mounted)
                    return;
                WriteFile(source + "/d/bnd/new.txt", "new");
                ASSERT_TRUE(test_support::Eventually([&] { return ReadWholeFile(other + "/new.txt") == "new"; }));
                fs::remove(source + "/d/bnd/new.txt");
                WriteFile(source + "/between.txt", "between");
                EXPECT_TRUE(test_support::Eventually([&] { return fs::exists(tree + "/between.txt"); }));
                fs::remove_all(source + "/d");
                EXPECT_TRUE(test_support::Eventually([&] { return !fs::exists(at + "/copy.txt"); }));
                WriteFile(source + "/after.txt", "after");
                EXPECT_TRUE(test_support::Eventually([&] { return fs::exists(tree + "/after.txt"); }));
            });
        } else if (c.TwoWay) {
            // Paired with the mounts in place (the first run reads what
            // they show), then the other side loses all but one file: the
            // second run deletes the tree's entries, the mounts stay.
            mountBelow();
            WriteFile(base + "/empty/keep.txt", "keep");
            if (mounted) {
                const ProgramResult first = Run(args);
                ASSERT_EQ(first.ExitCode, 0) << first.Output;
                for (const char* name : {"top.txt", "copy.txt", "bf.txt", "mnt", "bnd"})
                    fs::remove_all(base + "/empty/" + name);
                result = Run(args);
            }
        } else {
            mountBelow();
            if (mounted)
                result = Run(args);
        }
        if (!mounted)
            GTEST_SKIP() << "cannot mount here: "
                         << strerror(!memory->Mounted() ? memory->Error()
                                     : !bound->Mounted() ? bound->Error()
                                                         : boundFile->Error());
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(MountPointsLeftIn(result.Output),
                  (std::vector<std::string>{"3", at + "/bf.txt", at + "/bnd", at + "/mnt"}))
            << result.Output;
        EXPECT_FALSE(Has(result.Output, "Errors:")) << result.Output;
        EXPECT_EQ(ReadWholeFile(precious), "precious source data");
        if (c.RealTime) {
            EXPECT_EQ(ReadWholeFile(other + "/new.txt"), "new");
        }
        EXPECT_EQ(ReadWholeFile(at + "/bf.txt"), "precious source data");
        // What the mounts show is whole, what the tree held itself went.
        for (const char* name : {"m1.txt", "m2.txt", "m3.txt"})
            EXPECT_EQ(ReadWholeFile(at + "/mnt/" + name), "same") << name;
        for (const char* name : {"b1.txt", "b2.txt", "b3.txt"}) {
            EXPECT_EQ(ReadWholeFile(at + "/bnd/" + name), "same") << name;
            EXPECT_EQ(ReadWholeFile(other + "/" + name), "same") << name;
        }
        EXPECT_EQ(static_cast<int>(fs::exists(at + "/top.txt")) + static_cast<int>(fs::exists(at + "/copy.txt")),
                  c.Kept)
            << result.Output;
    }
}

// A file bind-mounted where a mirror or a copy that overwrites would put
// its copy (the kernel renames nothing over a mount point) is kept with
// what it shows and listed as a mount point left, not an error; the run's
// other files are copied.
TEST_F(MountsProgramTest, AFileBoundWhereACopyGoesIsAMountPointLeft)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounts need root";
    struct Case {
        const char* What;
        std::vector<std::string> Args;  // SOURCE and DEST stand for their paths
        const char* Below;              // where the source's files are in DEST
    };
    const Case cases[] = {
        {"sync SD", {"-sync", "-source", "SOURCE", "-dest", "DEST", "-sync_mode", "SD", "-no_progress"}, ""},
        {"copy ALWAYS", {"-copy", "-dir", "SOURCE", "-dest", "DEST", "-overwrite_mode", "ALWAYS", "-no_progress"},
         "/source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PrivateMounts own;
        if (!own.Active())
            GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
        const std::string base = m_Dir / c.What;
        const std::string source = base + "/source";
        const std::string dest = base + "/dest";
        const std::string at = dest + c.Below;
        WriteFile(source + "/bf.txt", "the source's newer text");
        WriteFile(source + "/other.txt", "other");
        WriteFile(at + "/bf.txt", "old");
        const std::string precious = base + "/precious.txt";
        WriteFile(precious, "precious host data");
        BindMount bound(precious, at + "/bf.txt");
        if (!bound.Mounted())
            GTEST_SKIP() << "cannot mount here: " << strerror(bound.Error());
        std::vector<std::string> args;
        for (std::string arg : c.Args)
            args.push_back(arg == "SOURCE" ? source : arg == "DEST" ? dest : arg);
        const ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(MountPointsLeftIn(result.Output), (std::vector<std::string>{"1", at + "/bf.txt"})) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Errors:")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Cannot Rename Dest File")) << result.Output;
        EXPECT_TRUE(Has(result.Output, "Successfully Completed")) << result.Output;
        EXPECT_EQ(ReadWholeFile(precious), "precious host data");
        EXPECT_EQ(ReadWholeFile(at + "/bf.txt"), "precious host data");
        EXPECT_EQ(ReadWholeFile(at + "/other.txt"), "other");
        // No temporary of the refused commit is left beside the file.
        for (const auto& entry : fs::directory_iterator(at))
            EXPECT_EQ(entry.path().filename().string().rfind('.', 0), std::string::npos) << entry.path();
    }
}
