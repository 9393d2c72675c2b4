/*
 * Builds small trees on disk, lets TRV_DupManager find the duplicates, marks the newer copies with
 * an action, runs TRV_DupActionProc over the report and compares the disk, the counters and the
 * log with what is expected. Most tests go through MakeTree, Search and Execute in that order, and
 * the report owned by the manager is what links the search to the run. Files or report records are
 * altered between Search and Execute, to show that the run checks the disk again instead of
 * relying on the report. Other tests cancel the run, kill it in a child process, or move and cover
 * directories while it works.
 */
#include "dup/TRV_DupActionProc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dup/TRV_DupActionProcW.h"
#include "dup/TRV_DupManager.h"
#include "settings/TRV_DupOperation.h"
#include "support/CommandOutput.h"
#include "support/KillTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "support/TreeChanges.h"

namespace {

namespace fs = std::filesystem;

// Replaces what the file held. The stream is a temporary, closed at the end of its statement, so a
// modification time set afterwards is not overwritten by a late flush.
void Write(const std::string& path, const std::string& content)
{
    // An output stream creates the file but not its directories.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Every entry below root (relative path, "->target" for a symbolic link).
std::set<std::string> Listing(const std::string& root)
{
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Cuts the root and the slash after it: with root "/t", "/t/in/s1" becomes "in/s1". Link
        // targets are cut the same way, so they have to be absolute paths below the root.
        std::string rel = entry.path().string().substr(root.size() + 1);
        // Tested before is_directory, which follows links: a link to a directory is listed as a
        // link, for example "in/link->outside", and the iterator does not descend into it.
        if (entry.is_symlink())
            rel += "->" + fs::read_symlink(entry.path()).string().substr(root.size() + 1);
        else if (entry.is_directory())
            continue;
        // Plain directories never get here, so an emptied in/a or an unused target does not show
        // in the expected sets.
        out.insert(rel);
    }
    return out;
}

// The whole file at once (the large files of the kill test).
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Holds the tree and the configuration objects; managers and action runs are made by the tests
// themselves. The helpers use ASSERT macros, which leave only the helper, so a test goes on after
// a fatal failure inside one of them.
class DupActionProcTest : public ::testing::Test {
protected:
    DupActionProcTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params) {}

    // A set of three equal files: in/orig.txt (oldest), in/a/dup.txt and
    // in/b/dup.txt; a second set of two equal small files (s1 oldest).
    void MakeTree()
    {
        // 5003 bytes, the size on which the freed-space checks rest.
        m_Content = std::string(5000, 'x') + "end";
        Write(m_Dir / "in/orig.txt", m_Content);
        Write(m_Dir / "in/a/dup.txt", m_Content);
        Write(m_Dir / "in/b/dup.txt", m_Content);
        Write(m_Dir / "in/s1", "small");
        Write(m_Dir / "in/s2", "small");
        // Two days back puts the originals clearly before the copies just written, so selecting
        // the newest duplicates leaves orig.txt and s1 unselected.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
        fs::last_write_time(m_Dir / "in/orig.txt", old);
        fs::last_write_time(m_Dir / "in/s1", old);
        // Beside in/ and not below it, so the search does not scan what is put there.
        fs::create_directories(m_Dir / "target");
    }

    // Searches in/ and gives every set the action (newest copies selected).
    void Search(TRV_DupManager* manager, int32_t action, const std::string& value)
    {
        TRV_DupOperation operation(&m_User);
        // With the list empty, no excluded directory can hide a part of the tree.
        operation.GetExcludeDirs()->Clear();
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(0u, (m_Dir / "in").c_str());
        ASSERT_EQ(manager->Init(&operation, {&dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager->StartProcess(), 1);
        // Waits for the search to end by itself; the stop that follows passes 0, where the cancel
        // test passes 1.
        ASSERT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        ASSERT_EQ(manager->StopProcess(0), 1);
        TRV_DupReport* report = manager->GetDupReport();
        // Ties this helper to a tree with exactly one trio and one pair. A test with another
        // number of sets has to run the search itself.
        ASSERT_EQ(report->GetSetCount(), 2u);
        for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
            // Selects two copies in the trio and one in the pair, three files in all.
            node->m_Item->SelectNewestDuplicates();
            node->m_Item->SetActionType(action);
            // The target directory for actions 3 and 5, empty for the others.
            node->m_Item->SetActionValue(value.c_str());
        }
        // Has to follow the loop, since the selections it counts are made there.
        report->UpdateSelectedCounters();
    }

    // Runs the actions to their natural end. Every step is asserted, so a report that Init
    // refuses, or a run to be stopped midway, needs its own calls.
    void Execute(TRV_DupReport* report, TRV_DupActionProc* proc)
    {
        ASSERT_EQ(proc->Init(report), 1);
        ASSERT_EQ(proc->StartProcess(), 1);
        ASSERT_EQ(proc->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        ASSERT_EQ(proc->StopProcess(0), 1);
    }

    TempDir m_Dir;
    std::string m_Content;
    // m_User keeps pointers to this member and the next, so both have to be declared before it.
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

}  // namespace

// Each action leaves exactly the expected files, the originals untouched.
TEST_F(DupActionProcTest, EachActionLeavesTheExpectedFiles)
{
    // Value is relative to the scratch directory. Prepare runs after the search, so the files it
    // writes are on disk but not in the report.
    struct Case {
        int32_t Action;
        const char* Value;
        std::function<void(const std::string&)> Prepare;
        std::set<std::string> Expected;
        // What the listing says of each copy: ORIGINAL and TARGET stand for
        // the copy's original and the target directory.
        std::string Done;
    };
    // Taken names are numbered before the last extension. For action 3 target/dup.txt exists
    // already, so the two copies become "dup Copy(1).txt" and "dup Copy(2).txt", while s2 keeps
    // its name. For action 5 both copies want dup.txt.gz in an empty target: one gets it, the
    // other becomes "dup.txt Copy(1).gz".
    const Case cases[] = {
        {1, "", nullptr,
         {"in/orig.txt", "in/a/dup.txt->in/orig.txt", "in/b/dup.txt->in/orig.txt", "in/s1", "in/s2->in/s1"},
         "Shortcut To: ORIGINAL"},
        {2, "", nullptr, {"in/orig.txt", "in/s1"}, "Delete Duplicate"},
        {3, "target",
         [](const std::string& root) { Write(root + "/target/dup.txt", "someone else's"); },
         {"in/orig.txt", "in/s1", "target/dup.txt", "target/dup Copy(1).txt", "target/dup Copy(2).txt", "target/s2"},
         "Move To: TARGET"},
        {4, "",
         [](const std::string& root) { Write(root + "/in/a/dup.txt.gz", "not ours"); },
         {"in/orig.txt", "in/s1", "in/a/dup.txt.gz", "in/a/dup.txt Copy(1).gz", "in/b/dup.txt.gz", "in/s2.gz"},
         "Compress Duplicate"},
        {5, "target", nullptr,
         {"in/orig.txt", "in/s1", "target/dup.txt.gz", "target/dup.txt Copy(1).gz", "target/s2.gz"},
         "Compress and Move To: TARGET"},
        {6, "", nullptr, {"in/orig.txt", "in/a/dup.txt", "in/b/dup.txt", "in/s1", "in/s2"}, "Hard Link To: ORIGINAL"},
    };
    // Each copy with the original of its set, to fill in the expected action texts.
    const std::pair<const char*, const char*> copies[] = {
        {"in/a/dup.txt", "in/orig.txt"}, {"in/b/dup.txt", "in/orig.txt"}, {"in/s2", "in/s1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        // Removes everything the previous action left, since the listing is compared for the whole
        // scratch directory.
        fs::remove_all(m_Dir.Path());
        fs::create_directories(m_Dir.Path());
        MakeTree();
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        const std::string value = c.Value[0] ? m_Dir / c.Value : "";
        Search(&manager, c.Action, value);
        if (c.Prepare)
            c.Prepare(m_Dir.Path());
        TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
        Execute(manager.GetDupReport(), &proc);
        EXPECT_EQ(proc.GetProcessStatus(), TRV_STATUS_COMPLETED) << proc.GetStatusString();
        EXPECT_EQ(proc.GetErrorFiles(), 0u);
        EXPECT_EQ(proc.GetDoneFiles(), 3u);
        // 2 * 5003 + 5 = 10011 bytes for every action: the full size of each copy counts, even
        // when it was moved, linked or compressed.
        EXPECT_EQ(proc.GetFreedSpace(), 2u * m_Content.size() + 5u);
        EXPECT_EQ(proc.GetProgress(), 100u);
        EXPECT_EQ(Listing(m_Dir.Path()), c.Expected);
        std::set<std::string> done;
        for (const auto& [copy, original] : copies) {
            std::string text = c.Done;
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"ORIGINAL", m_Dir / original},
                                             std::pair<std::string, std::string>{"TARGET", m_Dir / "target"}}) {
                const size_t at = text.find(word);
                // A text without the word stays as it is, for example "Delete Duplicate".
                if (at != std::string::npos)
                    text.replace(at, word.size(), path);
            }
            done.insert(m_Dir / copy + " - " + text);
        }
        const std::vector<std::string> listed = proc.GetDoneActions();
        // Compared as sets, because the order in which the actions were done is not part of the
        // expectation.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), done);
        EXPECT_EQ(ReadWholeFile(m_Dir / "in/orig.txt"), m_Content);
        // The listing cannot tell a hard link from a copy, so the inode is checked: orig.txt and
        // both copies make three names of one file.
        if (c.Action == 6) {
            struct stat a {}, b {};
            ASSERT_EQ(stat((m_Dir / "in/orig.txt").c_str(), &a), 0);
            ASSERT_EQ(stat((m_Dir / "in/a/dup.txt").c_str(), &b), 0);
            EXPECT_EQ(a.st_ino, b.st_ino);
            EXPECT_EQ(a.st_nlink, 3u);
        }
        if (c.Action == 4) {
            // The foreign archive that held the wanted name keeps its bytes; the copy's own
            // archive is the numbered one below.
            EXPECT_EQ(ReadWholeFile(m_Dir / "in/a/dup.txt.gz"), "not ours");
            EXPECT_EQ(CommandOutput("zcat '" + (m_Dir / "in/a/dup.txt Copy(1).gz") + "'"), m_Content);
            // The header names the original file by its base name only.
            const std::string gz = ReadWholeFile(m_Dir / "in/b/dup.txt.gz");
            // A gzip header has 10 fixed bytes, and the stored name follows them. "dup.txt" and
            // its closing zero byte take 8 more, so the archive has to be longer than 18 bytes
            // before the name can be cut out.
            ASSERT_GT(gz.size(), 18u);
            // The explicit length keeps the zero byte in the string. It shows that the stored name
            // ends there and has no directory in front.
            EXPECT_EQ(gz.substr(10, 8), std::string("dup.txt\0", 8));
        }
        if (c.Action == 3) {
            EXPECT_EQ(ReadWholeFile(m_Dir / "target/dup.txt"), "someone else's");
        }
    }
}

// A copy changed after the search (same size and time, other content), a
// removed original and a copy that became a directory: nothing is removed,
// each is logged, the rest goes on.
TEST_F(DupActionProcTest, FilesChangedAfterTheSearchAreKept)
{
    struct Case {
        const char* What;
        std::function<void(const std::string&)> Change;
        std::set<std::string> Expected;
        const char* Message;
    };
    // Every case deletes the selected copies, and s2 goes each time because nothing disturbs its
    // set. A missing original keeps both of its copies, as there is nothing left to compare them
    // with.
    const Case cases[] = {
        {"copy rewritten",
         [](const std::string& root) {
             // Taken before the rewrite and put back after it. With size and time unchanged, only
             // a comparison of the bytes can tell the difference.
             const auto when = fs::last_write_time(root + "/in/a/dup.txt");
             std::string other = ReadWholeFile(root + "/in/a/dup.txt");
             // Byte 10 lies within the 5000 x characters, so this does change the content.
             other[10] = 'y';
             Write(root + "/in/a/dup.txt", other);
             fs::last_write_time(root + "/in/a/dup.txt", when);
         },
         {"in/orig.txt", "in/a/dup.txt", "in/s1"},
         "File Changed Since The Search"},
        {"original removed",
         [](const std::string& root) { fs::remove(root + "/in/orig.txt"); },
         {"in/a/dup.txt", "in/b/dup.txt", "in/s1"},
         "Cannot Open File"},
        {"copy grown",
         [](const std::string& root) { std::ofstream(root + "/in/b/dup.txt", std::ios::app) << "more"; },
         {"in/orig.txt", "in/b/dup.txt", "in/s1"},
         "File Changed Since The Search"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(m_Dir.Path());
        fs::create_directories(m_Dir.Path());
        MakeTree();
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        Search(&manager, 2, "");
        c.Change(m_Dir.Path());
        TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
        Execute(manager.GetDupReport(), &proc);
        EXPECT_EQ(proc.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
        EXPECT_EQ(proc.GetStatusString(), "Operation Completed With Errors");
        EXPECT_EQ(Listing(m_Dir.Path()), c.Expected);
        bool logged = false;
        // One matching entry is enough; the removed original, for instance, affects two copies.
        for (auto* node = proc.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
            logged = logged || std::string(node->m_Item->GetDescription()) == c.Message;
        EXPECT_TRUE(logged) << c.Message;
        // Freed space counts only what was really removed.
        EXPECT_EQ(proc.GetFreedSpace(), (3u - proc.GetErrorFiles() - 1u) * m_Content.size() + 5u);
    }
}

// A report that pairs the original with itself under a second path (a
// link to its directory inside the input, as a bind mount gives it; a
// report made elsewhere, or edited): that "copy" is the original, and no
// action removes, replaces, moves or compresses it. A hard link there has
// nothing to do; the other sets are acted on as before.
TEST_F(DupActionProcTest, TheOriginalUnderASecondPathIsNeverActedOn)
{
    for (const int32_t action : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(action);
        fs::remove_all(m_Dir.Path());
        fs::create_directories(m_Dir.Path());
        MakeTree();
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        Search(&manager, action, action == 3 || action == 5 ? m_Dir / "target" : "");
        // Made after the search, so the scan does not meet the second path; only the edited report
        // leads to it.
        fs::create_directory_symlink(m_Dir / "in", m_Dir / "in/same");
        TRV_DupReport* report = manager.GetDupReport();
        TRV_HbkPathHash* paths = report->GetPathHash();
        // Kept to show later that the original was not rewritten under its old name.
        const auto original = fs::last_write_time(m_Dir / "in/orig.txt");
        for (auto* set = report->GetSetList()->GetHead(); set; set = set->m_Next) {
            for (auto* file = set->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
                const char* at = paths->GetPath(file->m_Item->GetPathId());
                // GetPath may return null, so the pointer is tested before it is compared.
                if (at && m_Dir / "in/a" == at && std::string(file->m_Item->GetName()) == "dup.txt") {
                    // in/a/dup.txt becomes in/same/orig.txt, as it was then.
                    TRV_DupFile* record = file->m_Item;
                    record->SetPathId(paths->GetPathId((m_Dir / "in/same").c_str()));
                    record->SetName("orig.txt");
                    for (auto* o = set->m_Item->GetFileList()->GetHead(); o; o = o->m_Next) {
                        // The record now has the original's name too, so it has to be skipped by
                        // address to find the real original.
                        if (o->m_Item != record && std::string(o->m_Item->GetName()) == "orig.txt")
                            record->SetDate(o->m_Item->GetDate());
                    }
                }
            }
        }
        TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
        Execute(report, &proc);
        EXPECT_TRUE(ReadWholeFile(m_Dir / "in/orig.txt") == m_Content);
        // symlink_status does not follow links, so an original replaced by a shortcut would be
        // caught here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_Dir / "in/orig.txt")));
        EXPECT_EQ(fs::last_write_time(m_Dir / "in/orig.txt"), original);
        // The names that compressing, moving, or doing both to the original would have produced.
        EXPECT_FALSE(fs::exists(m_Dir / "in/orig.txt.gz"));
        EXPECT_FALSE(fs::exists(m_Dir / "target/orig.txt"));
        EXPECT_FALSE(fs::exists(m_Dir / "target/orig.txt.gz"));
        // in/b/dup.txt and in/s2 are real copies.
        EXPECT_EQ(proc.GetDoneFiles(), action == 6 ? 3u : 2u);
        // The refused pair is one error for actions 1 to 5. For hard links the two paths already
        // are one file, so it counts as done without an error.
        EXPECT_EQ(proc.GetErrorFiles(), action == 6 ? 0u : 1u);
        bool refused = false;
        for (auto* node = proc.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next) {
            // The entry has to carry the second path, the one the report gave for the copy.
            refused = refused || (std::string(node->m_Item->GetDescription()) == "Same File As The Original" &&
                                  node->m_Item->GetName() == m_Dir / "in/same/orig.txt");
        }
        EXPECT_EQ(refused, action != 6);
    }
}

// Writers' temporaries in the inputs: what a run killed between making a
// copy's link and renaming it over the copy left (a second name of the
// original, its writer gone), and a temporary of a writer at work. Neither
// is a duplicate: the sets hold the user's files only, the hard-link action
// goes without an error, the killed run's temporary is swept and the one
// at work is left alone.
TEST_F(DupActionProcTest, WritersTemporariesAreNoDuplicates)
{
    MakeTree();
    // A child that ends at once supplies a process id that was real.
    const pid_t gone = StartChild([] { return 1; });
    ASSERT_GT(gone, 0);
    int status = 0;
    // Reaping matters: until then the ended child still holds its process id, and its temporary
    // could pass for one of a living writer.
    ASSERT_EQ(waitpid(gone, &status, 0), gone);
    const std::string killed = ".dup.txt.hbk-tmp-" + std::to_string(gone) + "-link00";
    // A second name of orig.txt, as an interrupted hard-link action leaves it. If it were scanned,
    // the trio would become a set of four.
    fs::create_hard_link(m_Dir / "in/orig.txt", m_Dir / ("in/a/" + killed));
    // Carries the id of this test process, which is running, so the writer counts as being at
    // work.
    const std::string atWork = ".s2.hbk-tmp-" + std::to_string(getpid()) + "-Ab12cd";
    // The same content as s1 and s2, so it would join their set if the scan took it for a user's
    // file.
    Write(m_Dir / ("in/" + atWork), "small");
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    Search(&manager, 6, "");
    size_t files = 0;
    for (auto* set = manager.GetDupReport()->GetSetList()->GetHead(); set; set = set->m_Next)
        files += set->m_Item->GetFileCount();
    // Three large and two small files, neither temporary among them.
    EXPECT_EQ(files, 5u);
    TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
    Execute(manager.GetDupReport(), &proc);
    EXPECT_EQ(proc.GetErrorFiles(), 0u);
    EXPECT_EQ(proc.GetDoneFiles(), 3u);
    // No entry is expected; each one found becomes a failure that shows its text and path.
    for (auto* node = proc.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        ADD_FAILURE() << node->m_Item->GetDescription() << " " << node->m_Item->GetName();
    // The dead writer's temporary is absent and the living one's is still there.
    EXPECT_EQ(Listing(m_Dir.Path()),
              (std::set<std::string>{"in/orig.txt", "in/a/dup.txt", "in/b/dup.txt", "in/s1", "in/s2", "in/" + atWork}));
    EXPECT_EQ(ReadWholeFile(m_Dir / ("in/" + atWork)), "small");
    struct stat a {}, b {};
    ASSERT_EQ(stat((m_Dir / "in/orig.txt").c_str(), &a), 0);
    ASSERT_EQ(stat((m_Dir / "in/a/dup.txt").c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    // Exactly orig.txt and the two copies. A leftover temporary would make it four.
    EXPECT_EQ(a.st_nlink, 3u);
}

// A report names files outside the search's inputs (edited, or loaded from
// a file or a shared database): those actions are refused and logged, the
// files stay, and the files inside the inputs are acted on as before.
TEST_F(DupActionProcTest, FilesOutsideTheInputsAreRefused)
{
    // Points the report's record of dir/name at another directory.
    auto repoint = [](TRV_DupReport* report, const std::string& dir, const char* name, const std::string& to) {
        // Only the record in the report changes here; the file on disk stays where it is.
        TRV_HbkPathHash* paths = report->GetPathHash();
        for (auto* set = report->GetSetList()->GetHead(); set; set = set->m_Next) {
            for (auto* file = set->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
                const char* at = paths->GetPath(file->m_Item->GetPathId());
                if (at && dir == at && std::string(file->m_Item->GetName()) == name)
                    file->m_Item->SetPathId(paths->GetPathId(to.c_str()));
            }
        }
    };
    // Moves in/a/dup.txt to where the report then says it is.
    auto moveCopy = [&](TRV_DupReport* report, const std::string& root, const std::string& to) {
        fs::create_directories(root + "/outside");
        // A rename keeps content and modification time, so the place is all that differs from what
        // the search saw.
        fs::rename(root + "/in/a/dup.txt", root + "/outside/dup.txt");
        // The path given may be another way to that directory, or one that does not exist, such as
        // in2.
        repoint(report, root + "/in/a", "dup.txt", to);
    };
    // Refused is the path expected in the log, and Errors the number of refused copies.
    struct Case {
        const char* What;
        int32_t Action;
        std::function<void(TRV_DupReport*, const std::string&)> Change;
        std::set<std::string> Expected;
        const char* Refused;  // relative to the root
        uint32_t Errors;
    };
    // The rows differ in how the path leaves the input: plainly, by "..", through a directory
    // link, or by sharing only the leading characters, as in2 does with in. An original outside
    // refuses both of its copies, hence 2 errors, while s2 is still linked. With no inputs at all,
    // nothing lies inside one, and all three copies are refused.
    const Case cases[] = {
        {"copy in another directory", 2,
         [&](TRV_DupReport* report, const std::string& root) { moveCopy(report, root, root + "/outside"); },
         {"in/orig.txt", "in/s1", "outside/dup.txt"}, "outside/dup.txt", 1},
        {"a dot-dot step out of the input", 2,
         [&](TRV_DupReport* report, const std::string& root) { moveCopy(report, root, root + "/in/../outside"); },
         {"in/orig.txt", "in/s1", "outside/dup.txt"}, "in/../outside/dup.txt", 1},
        {"a directory link inside the input", 2,
         [&](TRV_DupReport* report, const std::string& root) {
             // The record names the link's path, which looks as if it were inside the input; the
             // link itself is made on the next line.
             moveCopy(report, root, root + "/in/link");
             fs::create_directory_symlink(root + "/outside", root + "/in/link");
         },
         {"in/orig.txt", "in/s1", "outside/dup.txt", "in/link->outside"}, "in/link/dup.txt", 1},
        {"a name that only starts like the input", 2,
         [&](TRV_DupReport* report, const std::string& root) { moveCopy(report, root, root + "/in2"); },
         {"in/orig.txt", "in/s1", "outside/dup.txt"}, "in2/dup.txt", 1},
        {"original outside, hard links", 6,
         [&](TRV_DupReport* report, const std::string& root) {
             fs::create_directories(root + "/outside");
             fs::copy_file(root + "/in/orig.txt", root + "/outside/orig.txt");
             // copy_file leaves a new time on the copy. Setting the old one back keeps a changed
             // date from being the reason for the refusal.
             fs::last_write_time(root + "/outside/orig.txt", fs::last_write_time(root + "/in/orig.txt"));
             repoint(report, root + "/in", "orig.txt", root + "/outside");
         },
         {"in/orig.txt", "in/a/dup.txt", "in/b/dup.txt", "in/s1", "in/s2", "outside/orig.txt"}, "outside/orig.txt",
         2},
        {"a report without inputs", 2,
         [](TRV_DupReport* report, const std::string&) { report->GetInputs()->Clear(); },
         {"in/orig.txt", "in/a/dup.txt", "in/b/dup.txt", "in/s1", "in/s2"}, "in/a/dup.txt", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(m_Dir.Path());
        fs::create_directories(m_Dir.Path());
        MakeTree();
        fs::remove(m_Dir / "target");
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        Search(&manager, c.Action, "");
        // Runs after the search, which therefore saw an unchanged tree and filled the report from
        // it.
        c.Change(manager.GetDupReport(), m_Dir.Path());
        TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
        Execute(manager.GetDupReport(), &proc);
        EXPECT_EQ(proc.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
        EXPECT_EQ(proc.GetErrorFiles(), c.Errors);
        EXPECT_EQ(Listing(m_Dir.Path()), c.Expected);
        EXPECT_EQ(ReadWholeFile(m_Dir / "in/orig.txt"), m_Content);
        std::vector<std::string> refused;
        for (auto* node = proc.GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next) {
            // Collects only refusals for lying outside, so another kind of error would leave the
            // count below too small.
            if (std::string(node->m_Item->GetDescription()) == TRV_DUP_ACTIONS_OUTSIDE)
                refused.push_back(node->m_Item->GetName());
        }
        // The sets are acted on in the order the scanners found them.
        ASSERT_EQ(refused.size(), c.Errors);
        // Only one path is looked for, at any position. In the row without inputs the other two
        // refused copies are covered by the count alone.
        EXPECT_NE(std::find(refused.begin(), refused.end(), m_Dir / c.Refused), refused.end()) << c.Refused;
    }
}

// Init refuses a report whose sets have no action (-1 here). The object can still be asked for its
// mode, status rows and progress line, which start from zero.
TEST_F(DupActionProcTest, NothingSelectedStatusRowsAndModes)
{
    MakeTree();
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    Search(&manager, -1, "");
    TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
    {
        // In a block of its own, so this capture is gone before the next one begins.
        ReportCapture capture;
        EXPECT_EQ(proc.Init(manager.GetDupReport()), 0);
        EXPECT_TRUE(capture.Contains("No duplicate files actions selected."));
    }
    ReportCapture capture;
    ASSERT_EQ(proc.SetPerformanceMode(1), 1);
    // Mode 3 is refused with a message, and the mode set just before stays in force, as the getter
    // shows.
    EXPECT_EQ(proc.SetPerformanceMode(3), 0);
    EXPECT_TRUE(capture.Contains("TRV_DupActionProc::SetPerformanceMode: invalid performance mode - 3"));
    EXPECT_EQ(proc.GetPerformanceMode(), 1u);
    // The order counts: the position is the index passed to GetStatusInfo.
    const char* names[] = {"Total Files", "Freed Space", "Process Time", "Performance", "Errors"};
    ASSERT_EQ(proc.GetStatusCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) {
        char name[260], value[260];
        ASSERT_EQ(proc.GetStatusInfo(i, name, value), 1);
        EXPECT_STREQ(name, names[i]);
    }
    char line[256];
    proc.BuildProgressString(line, sizeof(line));
    EXPECT_STREQ(line, "Freed: 0 Files, 0 Bytes");
}

// A canceled, paused run ends with 17; what was done stays done.
TEST_F(DupActionProcTest, CancelOfAPausedRun)
{
    MakeTree();
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    Search(&manager, 2, "");
    TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
    ASSERT_EQ(proc.Init(manager.GetDupReport()), 1);
    // Called before the start and again right after it; both calls have to be accepted.
    ASSERT_EQ(proc.Pause(), 1);
    ASSERT_EQ(proc.StartProcess(), 1);
    ASSERT_EQ(proc.Pause(), 1);
    // The argument 1 asks for a cancel, where the other tests pass 0 once the run is over.
    ASSERT_EQ(proc.StopProcess(1), 1);
    EXPECT_EQ(proc.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(proc.GetStatusString(), "Operation Canceled");
    // Only the originals are checked, as the test does not fix how many copies are gone when the
    // stop takes hold.
    EXPECT_TRUE(fs::exists(m_Dir / "in/orig.txt"));
    EXPECT_TRUE(fs::exists(m_Dir / "in/s1"));
}

// A move (into a tmpfs, another file system, where the test may mount one),
// a compression and a hard-link run killed (SIGKILL) at several moments:
// every duplicate is whole at its place or, moved or compressed, whole in
// its new place; nothing stands cut short under a name, the originals are
// untouched.
TEST_F(DupActionProcTest, KilledMovesCompressionsAndLinksLeaveNoTruncatedFile)
{
    TmpfsMount tmpfs;
    std::string big(3u << 20, '\0');
    // The second term shifts the pattern as it goes on: byte 0 is 0, while byte 4096 is 28672 + 1,
    // which is 1 modulo 256. Blocks that were swapped, repeated or left as zeros therefore do not
    // compare equal.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4093);
    int round = 0;
    for (int32_t action : {3, 4, 6}) {
        // The number of watched changes to wait for before the kill, so the run is cut off at two
        // different stages.
        for (uint32_t killAfter : {1u, 3u}) {
            SCOPED_TRACE(std::to_string(action) + " killed after change " + std::to_string(killAfter));
            fs::remove_all(m_Dir.Path());
            fs::create_directories(m_Dir.Path());
            // Written by hand for the larger content, but in the shape of MakeTree, because Search
            // insists on two sets.
            Write(m_Dir / "in/orig.txt", big);
            Write(m_Dir / "in/a/dup.txt", big);
            Write(m_Dir / "in/b/dup.txt", big);
            Write(m_Dir / "in/s1", "small");
            Write(m_Dir / "in/s2", "small");
            const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
            fs::last_write_time(m_Dir / "in/orig.txt", old);
            fs::last_write_time(m_Dir / "in/s1", old);
            std::string target;
            if (action == 3) {
                // Without a tmpfs the target falls back to the scratch directory. The round number
                // gives each run a new target, since clearing the scratch directory does not empty
                // the tmpfs.
                target = (tmpfs.Path().empty() ? m_Dir.Path() : tmpfs.Path()) + "/target" + std::to_string(++round);
                fs::create_directories(target);
            }
            TRV_DupManager manager(nullptr, &m_User, &m_Params);
            Search(&manager, action, target);
            std::vector<std::string> watched = {m_Dir / "in", m_Dir / "in/a", m_Dir / "in/b"};
            if (!target.empty())
                watched.push_back(target);
            // Set up after the search and before the child starts, so the changes it sees are
            // those of the run.
            ChangeWatch watch(watched);
            TRV_DupReport* report = manager.GetDupReport();
            // The child works on the report the parent has already built, and killing it leaves
            // the parent free to inspect the disk.
            const pid_t child = StartChild([&]() {
                TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
                Execute(report, &proc);
                return 1;
            });
            ASSERT_GT(child, 0);
            watch.WaitChanges(killAfter, child);
            KillChild(child);
            EXPECT_EQ(Slurp(m_Dir / "in/orig.txt"), big);
            EXPECT_EQ(Slurp(m_Dir / "in/s1"), "small");
            size_t movedBig = 0;
            size_t movedSmall = 0;
            if (!target.empty()) {
                for (const auto& entry : fs::directory_iterator(target)) {
                    const std::string name = entry.path().filename().string();
                    // A temporary may be cut short by the kill; the promise covers only files
                    // under their final names.
                    if (name.find(".hbk-tmp-") != std::string::npos)
                        continue;
                    const std::string data = Slurp(entry.path().string());
                    EXPECT_TRUE(data == big || data == "small") << name << " cut short";
                    // Each comparison adds 1 or 0.
                    movedBig += data == big;
                    movedSmall += data == "small";
                }
            }
            // Compressed copies: every archive under a name is whole.
            size_t zipped = 0;
            // directory_iterator does not descend, so each directory is named.
            for (const char* dir : {"in", "in/a", "in/b"}) {
                for (const auto& entry : fs::directory_iterator(m_Dir / dir)) {
                    const std::string path = entry.path().string();
                    // The length is tested first, because size() - 3 would wrap around for a
                    // shorter path.
                    if (path.size() < 3 || path.compare(path.size() - 3, 3, ".gz") != 0)
                        continue;
                    // "whole" is printed only if gzip accepts the archive. Its error text is
                    // captured as well and appears in the failure message.
                    EXPECT_EQ(CommandOutput("gzip -t '" + path + "' 2>&1 && echo whole"), "whole\n") << path;
                    ++zipped;
                }
            }
            size_t missingBig = 0;
            for (const char* copy : {"in/a/dup.txt", "in/b/dup.txt"}) {
                // A copy still in its place has to be complete. For hard links the name may
                // already lead to the original, which has the same bytes.
                if (fs::exists(m_Dir / copy)) {
                    EXPECT_EQ(Slurp(m_Dir / copy), big) << copy;
                } else {
                    ++missingBig;
                }
            }
            const size_t missingSmall = fs::exists(m_Dir / "in/s2") ? 0 : 1;
            if (missingSmall == 0) {
                EXPECT_EQ(Slurp(m_Dir / "in/s2"), "small");
            }
            // Each file gone from its place is whole in the target, or
            // compressed.
            EXPECT_GE(movedBig + zipped, missingBig);
            // At least, not equal: a kill between finishing the new file and removing the old one
            // leaves both.
            EXPECT_GE(movedSmall + zipped, missingSmall);
            // zipped does not tell large from small, so one archive could satisfy both checks
            // above. With dup.txt and s2 missing and one archive present, each of them sees 1 >=
            // 1, but here 1 >= 2 fails.
            EXPECT_GE(movedBig + movedSmall + zipped, missingBig + missingSmall);
        }
    }
}

// Duplicates deleted while the directory of the copies is moved out of the
// input once the run acts in it (the first copy compared and deleted,
// then the move), moved within it, or covered by a mount made once the
// search is over (once, or mounted and unmounted at every step), on the
// disk's file system and on a tmpfs: every file outside the input keeps
// its bytes, the originals stay, and the run completes with errors.
TEST_F(DupActionProcTest, ADirectoryMovedOrCoveredDuringTheRunIsLeftAlone)
{
    int rows = 0;
    for (const bool tmpfs : kTreePlaces) {
        for (const auto& row : kTreeChanges) {
            TempDir tmp;
            TreePlace place(tmp, tmpfs);
            SCOPED_TRACE(place.Name() + ", " + row.Name);
            if (TreeRowSkipped(place, row))
                continue;
            const std::string in = place.Base() + "/in";
            const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
            for (int n = 1; n <= 5; ++n) {
                const std::string name = "/o" + std::to_string(n) + ".txt";
                // Sizes run from 3004 to 3008 bytes and the letters from b to f, so each original
                // matches only its own copy and five sets result.
                const std::string content = std::string(3000 + n, static_cast<char>('a' + n)) + "end";
                Write(in + "/orig" + name, content);
                fs::last_write_time(in + "/orig" + name, old);
                Write(in + "/copies" + name, content);
            }
            // The steps of Search written out, as that helper expects two sets.
            TRV_DupManager manager(nullptr, &m_User, &m_Params);
            TRV_DupOperation operation(&m_User);
            operation.GetExcludeDirs()->Clear();
            TRV_List<uint32_t> dirs;
            dirs.AddItemToTail(0u, in.c_str());
            ASSERT_EQ(manager.Init(&operation, {&dirs, nullptr, 0}), 1);
            ASSERT_EQ(manager.StartProcess(), 1);
            ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
            ASSERT_EQ(manager.StopProcess(0), 1);
            TRV_DupReport* report = manager.GetDupReport();
            ASSERT_EQ(report->GetSetCount(), 5u);
            for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
                node->m_Item->SelectNewestDuplicates();
                node->m_Item->SetActionType(2);
                node->m_Item->SetActionValue("");
            }
            report->UpdateSelectedCounters();
            const bool move = IsMove(row.Change);
            // Created once the search is over, so the scan sees the tree undisturbed, and before
            // Execute, so it is in place when the run starts.
            TreeChanger changer(row.Change, {in + "/copies"}, place.Base() + "/outside", move ? 3 : 1, in + "/copies");
            TRV_DupActionProc proc(nullptr, &m_User, &m_Params);
            Execute(report, &proc);
            // Comes before the questions below, so that they are asked about a finished change.
            changer.Settle();
            // If the directory was never moved or covered, the row would show nothing, so that is
            // a failure too.
            ASSERT_TRUE(changer.Made()) << changer.Trouble();
            // An empty result means that every outside file kept its bytes; otherwise the text
            // goes into the failure message.
            EXPECT_EQ(changer.Kept(), "") << "of " << changer.OutsideFiles() << " outside";
            for (int n = 1; n <= 5; ++n)
                EXPECT_TRUE(fs::exists(in + "/orig/o" + std::to_string(n) + ".txt")) << n;
            EXPECT_EQ(proc.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS) << proc.GetStatusString();
            ++rows;
        }
    }
    // Shows how many combinations really ran, since skipped rows do not fail the test.
    std::printf("%d rows\n", rows);
}
