#include "organize/TRV_HsmEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libhbk/OrganizeTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/TreeChanges.h"

using organize_test::OrganizeFixture;

namespace {

namespace fs = std::filesystem;

struct EngineFile {
    std::string Path;
    std::string Content;
    int64_t Units = 0;  // modification time after the base, 100 ns units
};

void WriteEngineFiles(const std::string& root, const std::vector<EngineFile>& files)
{
    for (const EngineFile& file : files)
        WriteSyncFile(root + "/" + file.Path, file.Content, file.Units);
}

struct EngineCase {
    const char* Name;
    uint32_t Type;
    uint32_t Overwrite;
    std::string Rules;                 // the rule's extension or rules
    std::vector<EngineFile> Source;    // under "in"
    std::vector<EngineFile> Existing;  // under "out"
    std::vector<std::string> ExpectIn;
    std::vector<std::string> ExpectOut;
    uint32_t Status = TRV_STATUS_COMPLETED;
    std::vector<uint32_t> ErrorOps = {};  // the process log's entries, in order
};

constexpr int64_t kLater = 100000000;  // ten seconds

// The run's process log, one entry a line (for failure messages).
std::string EngineErrors(TRV_HsmEngine* engine)
{
    std::string text;
    for (auto* node = engine->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item->GetName()) + ": " + node->m_Item->GetDescription() + "\n";
    return text;
}

}  // namespace

// Each action and each overwrite mode against existing targets gives
// exactly the expected trees; files no rule matches are left alone.
TEST(TRV_HsmEngine, ActionsAndOverwriteModesGiveTheExpectedTrees)
{
    const std::vector<EngineCase> cases = {
        {"copy always", TRV_HSM_ACTION_COPY_TO, TRV_OVERWRITE_ALWAYS, "txt",
         {{"a/x.txt", "new"}, {"y.dat", "other"}},
         {{"in/a/x.txt", "old"}},
         {"a/", "a/x.txt=new", "y.dat=other"},
         {"in/", "in/a/", "in/a/x.txt=new"}},
        {"copy skip", TRV_HSM_ACTION_COPY_TO, TRV_OVERWRITE_SKIP, "txt",
         {{"a/x.txt", "new"}, {"b.txt", "b"}},
         {{"in/a/x.txt", "old"}},
         {"a/", "a/x.txt=new", "b.txt=b"},
         {"in/", "in/a/", "in/a/x.txt=old", "in/b.txt=b"}},
        {"copy if newer", TRV_HSM_ACTION_COPY_TO, TRV_OVERWRITE_IF_NEWER, "txt",
         {{"old.txt", "older source", 0}, {"new.txt", "newer source", kLater}},
         {{"in/old.txt", "keep", kLater}, {"in/new.txt", "replace me", 0}},
         {"new.txt=newer source", "old.txt=older source"},
         {"in/", "in/new.txt=newer source", "in/old.txt=keep"}},
        {"numbered names", TRV_HSM_ACTION_COPY_TO, TRV_OVERWRITE_GEN_NAME,
         "<rules logic='OR'><extension>txt</extension><name>readme</name></rules>",
         {{"d/report.txt", "third"}, {"readme", "second"}},
         {{"report.txt", "first"}, {"report_copy(1).txt", "1"}, {"readme", "first"}},
         {"d/", "d/report.txt=third", "readme=second"},
         {"readme=first", "readme_copy(1)=second", "report.txt=first", "report_copy(1).txt=1",
          "report_copy(2).txt=third"}},
        {"move", TRV_HSM_ACTION_MOVE_TO, TRV_OVERWRITE_ALWAYS, "txt",
         {{"a/x.txt", "moved"}, {"y.dat", "stays"}},
         {{"in/a/x.txt", "old"}},
         {"a/", "y.dat=stays"},
         {"in/", "in/a/", "in/a/x.txt=moved"}},
        {"move skip keeps the source", TRV_HSM_ACTION_MOVE_TO, TRV_OVERWRITE_SKIP, "txt",
         {{"x.txt", "source"}},
         {{"in/x.txt", "there"}},
         {"x.txt=source"},
         {"in/", "in/x.txt=there"}},
        {"delete", TRV_HSM_ACTION_DELETE, TRV_OVERWRITE_ALWAYS, "tmp",
         {{"a/x.tmp", "gone"}, {"a/keep.txt", "kept"}},
         {},
         {"a/", "a/keep.txt=kept"},
         {}},
        {"compressed copy", TRV_HSM_ACTION_COMPRESSED_COPY, TRV_OVERWRITE_ALWAYS, "<rules logic='OR'><extension>txt</extension><extension>gz</extension></rules>",
         {{"x.txt", "zip me"}, {"ready.gz", "already"}},
         {},
         {"ready.gz=already", "x.txt=zip me"},
         {"in/", "in/ready.gz=already", "in/x.txt.gz=*"}},
        {"compressed move", TRV_HSM_ACTION_COMPRESSED_MOVE, TRV_OVERWRITE_ALWAYS, "txt",
         {{"x.txt", "zip me"}},
         {},
         {},
         {"in/", "in/x.txt.gz=*"}},
        {"compress in place", TRV_HSM_ACTION_COMPRESS, TRV_OVERWRITE_ALWAYS,
         "<rules logic='OR'><extension>txt</extension><extension>gz</extension></rules>",
         {{"x.txt", "zip me"}, {"y.txt", "stays"}, {"y.txt.gz", "not its gzip"}, {"ready.gz", "already"}},
         {},
         {"ready.gz=already", "x.txt.gz=*", "y.txt.gz=not its gzip", "y.txt=stays"},
         {},
         TRV_STATUS_COMPLETED_WITH_ERRORS,
         {TRV_PROCESS_OP_HSM}},
        {"a writer's temporary is no file to organize", TRV_HSM_ACTION_MOVE_TO, TRV_OVERWRITE_ALWAYS,
         "<rules logic='OR'><name op='WILDCARD'>*</name></rules>",
         {{"x.dat", "moved"}, {".x.dat.hbk-tmp-1-Ab12cd", "half"}, {".y.dat.1-2.hbkftc", "half"}},
         {},
         {".x.dat.hbk-tmp-1-Ab12cd=half", ".y.dat.1-2.hbkftc=half"},
         {"in/", "in/x.dat=moved"}},
        {"a destination that cannot be made fails the file", TRV_HSM_ACTION_COPY_TO, TRV_OVERWRITE_ALWAYS, "txt",
         {{"a/x.txt", "new"}},
         {{"in", "a file where the directory should be"}},
         {"a/", "a/x.txt=new"},
         {"in=a file where the directory should be"},
         TRV_STATUS_COMPLETED_WITH_ERRORS,
         {TRV_PROCESS_OP_COPY, TRV_PROCESS_OP_HSM}},
    };
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        OrganizeFixture fixture(dir / "state");
        WriteEngineFiles(dir / "in", c.Source);
        fs::create_directories(dir / "out");
        WriteEngineFiles(dir / "out", c.Existing);
        auto operation = fixture.Operation();
        ASSERT_NE(OrganizeFixture::AddRule(operation.get(), "Rule", c.Rules, c.Type, dir / "out", c.Overwrite),
                  nullptr);
        TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
        EXPECT_EQ(fixture.Run(&engine, operation.get(), dir / "in"), c.Status) << EngineErrors(&engine);
        // A gzip file the run wrote shows as "*" once its content checked.
        auto written = [&](const std::string& root) {
            std::vector<std::string> tree = ListSyncTree(dir / root);
            for (std::string& entry : tree) {
                const size_t gz = entry.find(".gz=");
                if (gz != std::string::npos &&
                    organize_test::GunzipFile(dir / (root + "/" + entry.substr(0, gz + 3))) == "zip me")
                    entry = entry.substr(0, gz + 4) + "*";
            }
            return tree;
        };
        EXPECT_EQ(written("in"), c.ExpectIn);
        EXPECT_EQ(written("out"), c.ExpectOut);
        std::vector<uint32_t> ops;
        for (auto* node = engine.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            ops.push_back(node->m_Item->GetType());
        EXPECT_EQ(ops, c.ErrorOps);
        EXPECT_EQ(engine.GetErrorFiles(), c.ErrorOps.empty() ? 0u : 1u);
    }
}

namespace {

// A directory on another file system than /tmp (tmpfs /dev/shm), removed
// with what it holds; empty when there is none.
class EngineOtherVolume {
public:
    EngineOtherVolume()
    {
        char pattern[] = "/dev/shm/hbk_test_XXXXXX";
        if (mkdtemp(pattern))
            m_Path = pattern;
    }
    ~EngineOtherVolume()
    {
        std::error_code ec;
        if (!m_Path.empty())
            fs::remove_all(m_Path, ec);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

bool EngineSameDevice(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

}  // namespace

// A move and link leaves a link to the absolute destination; a move to
// another file system copies and removes the source; a source that cannot
// be removed fails the move and its copy goes again (the file is never
// there twice).
TEST(TRV_HsmEngine, MovesLinksAndSourcesThatCannotBeRemoved)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    WriteSyncFile(dir / "in/a/x.txt", "linked");
    // Large: a move to another file system copies it through the blocks.
    const std::string farData(1048576 + 262144 + 5, 'f');
    WriteSyncFile(dir / "in/b/y.dat", farData);
    WriteSyncFile(dir / "in/c/z.log", "stuck");
    EngineOtherVolume other;
    const bool crossVolume = !other.Path().empty() && !EngineSameDevice(other.Path(), dir.Path());
    const std::string far = crossVolume ? other.Path() : dir / "far";
    auto operation = fixture.Operation();
    OrganizeFixture::AddRule(operation.get(), "Link", "txt", TRV_HSM_ACTION_MOVE_AND_LINK, dir / "out");
    OrganizeFixture::AddRule(operation.get(), "Far", "dat", TRV_HSM_ACTION_MOVE_TO, far);
    OrganizeFixture::AddRule(operation.get(), "Stuck", "log", TRV_HSM_ACTION_MOVE_TO, dir / "out");
    // An immutable directory: not even root removes its entries.
    const bool immutable = system(("chattr +i '" + dir / "in/c" + "' 2>/dev/null").c_str()) == 0;
    TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
    const uint32_t status = fixture.Run(&engine, operation.get(), dir / "in");
    if (immutable) {
        EXPECT_EQ(system(("chattr -i '" + dir / "in/c" + "'").c_str()), 0);
    }
    EXPECT_EQ(status, immutable ? TRV_STATUS_COMPLETED_WITH_ERRORS : TRV_STATUS_COMPLETED) << EngineErrors(&engine);
    EXPECT_EQ(organize_test::LinkTarget(dir / "in/a/x.txt"), dir / "out/in/a/x.txt");
    EXPECT_EQ(ReadSyncFile(dir / "out/in/a/x.txt"), "linked");
    EXPECT_FALSE(fs::exists(dir / "in/b/y.dat"));
    EXPECT_TRUE(ReadSyncFile(far + "/in/b/y.dat") == farData);
    if (immutable) {
        EXPECT_EQ(ReadSyncFile(dir / "in/c/z.log"), "stuck");
        EXPECT_FALSE(fs::exists(dir / "out/in/c/z.log"));
        ASSERT_EQ(engine.GetProcessLog()->GetErrorCount(), 1u);
        const TRV_ProcessOp* entry = engine.GetProcessLog()->GetOperationList()->GetHead()->m_Item;
        EXPECT_EQ(std::string(entry->GetName()), dir / "in/c/z.log");
        EXPECT_EQ(std::string(entry->GetDescription()).rfind("Cannot Delete File (", 0), 0u) << entry->GetDescription();
    }
}

// A program gets the file's path as one argument of its own, whatever the
// name holds, and runs without a shell; one that exits with 1 fails its
// file with that status.
TEST(TRV_HsmEngine, ProgramsRunWithoutAShellAndTheirStatusCounts)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    const std::string odd = "a b \"q\" $(touch pwned); x.txt";
    WriteSyncFile(dir / "in/" + odd, "seen");
    WriteSyncFile(dir / "in/fail.bad", "bad");
    auto operation = fixture.Operation();
    OrganizeFixture::AddRule(operation.get(), "Copy", "txt", TRV_HSM_ACTION_EXECUTE,
                             "/bin/sh -c 'cp -- \"$0\" \"$0.seen\"'");
    OrganizeFixture::AddRule(operation.get(), "Fail", "bad", TRV_HSM_ACTION_EXECUTE, "/bin/sh -c 'exit 1'");
    TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
    EXPECT_EQ(fixture.Run(&engine, operation.get(), dir / "in"), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(ReadSyncFile(dir / ("in/" + odd + ".seen")), "seen");
    EXPECT_FALSE(fs::exists(dir / "in/pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(engine.GetProcessFiles(), 1u);
    ASSERT_EQ(engine.GetProcessLog()->GetErrorCount(), 1u);
    const TRV_ProcessOp* entry = engine.GetProcessLog()->GetOperationList()->GetHead()->m_Item;
    EXPECT_STREQ(entry->GetDescription(), "Command Failed (exit status 1)");
    EXPECT_EQ(std::string(entry->GetName()), dir / "in/fail.bad");
}

// Too many errors abort the run with the limit's error; a stream count of 0
// still runs (one stream); a run without rules or with a missing input
// does not start.
TEST(TRV_HsmEngine, ErrorLimitsAndRunsThatCannotStart)
{
    TempDir dir;
    OrganizeFixture fixture(dir / "state");
    for (int i = 0; i < 6; ++i)
        WriteSyncFile(dir / ("in/f" + std::to_string(i) + ".txt"), "x");
    WriteSyncFile(dir / "out/in", "blocks every directory");
    fixture.User()->GetAdvancedOptions()->AddField(TRV_HSM_OPTION_ABORT, static_cast<int32_t>(1), 1);
    fixture.User()->SetMaxTotalErrors(2);
    fixture.User()->SetMaxConsErrors(100);
    auto operation = fixture.Operation();
    operation->GetProcessOptions()->SetStreamCount(0);
    OrganizeFixture::AddRule(operation.get(), "Copy", "txt", TRV_HSM_ACTION_COPY_TO, dir / "out");
    {
        TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
        EXPECT_EQ(fixture.Run(&engine, operation.get(), dir / "in"), TRV_STATUS_ABORTED) << EngineErrors(&engine);
        char description[TRV_MAX_NAME] = {};
        TRV_GetErrorDescr(TRV_ERR_TOO_MANY_ERRORS, description, sizeof(description));
        EXPECT_EQ(engine.GetStatusString(), std::string(description) + ", Operation Aborted");
        EXPECT_GE(engine.GetErrorFiles(), 3u);
    }
    ReportCapture capture;
    TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
    auto empty = fixture.Operation();
    EXPECT_EQ(fixture.Run(&engine, empty.get(), dir / "in"), 1000u);
    EXPECT_TRUE(capture.Contains("No file organizing operations defined."));
    EXPECT_EQ(fixture.Run(&engine, operation.get(), dir / "missing"), 1000u);
    EXPECT_TRUE(capture.Contains("The specified input directory (" + dir / "missing" + ") does not exist"));
}

// Organizing (moving the files to a destination, deleting them, deleting
// them wiped) while a directory of its input is moved out of it once the
// run acts in it (its listing, its first file, then the move), moved
// within it, or covered by a mount made just before its listing (once, or
// over the input's directories in turn at every step), on the disk's file
// system and on a tmpfs: every file outside the input keeps its bytes,
// and the run completes with errors.
TEST(TRV_HsmEngine, ADirectoryMovedOrCoveredDuringTheRunIsLeftAlone)
{
    const struct {
        const char* Name;
        uint32_t Type;
        int Wipe;
    } actions[] = {{"move", TRV_HSM_ACTION_MOVE_TO, 0},
                   {"delete", TRV_HSM_ACTION_DELETE, 0},
                   {"delete wiped", TRV_HSM_ACTION_DELETE, 1}};
    int rows = 0;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            for (const auto& action : actions) {
                TempDir tmp;
                TreePlace place(tmp, tmpfs);
                SCOPED_TRACE(place.Name() + ", " + row.Name + ", " + action.Name);
                if (TreeRowSkipped(place, row))
                    continue;
                const std::string in = place.Base() + "/in";
                for (const char* dir : {"d1", "d2", "d3"}) {
                    for (int n = 1; n <= 5; ++n)
                        WriteSyncFile(in + "/" + dir + "/f" + std::to_string(n) + ".txt",
                                      std::string(dir) + " file " + std::to_string(n));
                }
                fs::create_directories(place.Base() + "/out");
                const bool move = IsMove(row.Change);
                TreeChanger changer(row.Change,
                                    move ? std::vector<std::string>{in + "/d1"}
                                         : std::vector<std::string>{in + "/d2", in + "/d3"},
                                    place.Base() + "/outside", move ? 3 : 1, move ? in + "/d1" : in + "/d2");
                OrganizeFixture fixture(place.Base() + "/state");
                auto operation = fixture.Operation();
                operation->GetProcessOptions()->SetStreamCount(1);
                TRV_HsmCommand* command =
                    OrganizeFixture::AddRule(operation.get(), "Rule", "txt", action.Type, place.Base() + "/out");
                ASSERT_NE(command, nullptr);
                command->GetProcessOptions()->SetDoWipe(action.Wipe);
                TRV_HsmEngine engine(fixture.Product(), fixture.User(), fixture.Params());
                const uint32_t status = fixture.Run(&engine, operation.get(), in);
                changer.Settle();
                ASSERT_TRUE(changer.Made()) << changer.Trouble();
                EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
                EXPECT_EQ(status, TRV_STATUS_COMPLETED_WITH_ERRORS) << EngineErrors(&engine);
                ++rows;
            }
        }
    }
    std::printf("%d rows\n", rows);
}
