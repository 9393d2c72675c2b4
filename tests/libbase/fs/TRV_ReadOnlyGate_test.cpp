#include "fs/TRV_ReadOnlyGate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_AtomicFile.h"
#include "fs/TRV_FileLink.h"
#include "fs/TRV_FileMetaData.h"
#include "fs/TRV_FileMove.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_FileWiper.h"
#include "fs/TRV_SafeCopy.h"
#include "fs/TRV_TreeDelete.h"
#include "options/TRV_ProcessOptions.h"
#include "platform/TRV_VirtualProcess.h"
#include "platform/TRV_VirtualThread.h"
#include "process/TRV_DetachedProcess.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// One file-changing verb: it acts on "tree/file.txt" (a file holding
// "kept"), the tree "tree/dir" (one file in it) or the empty directory
// "tree/empty" of a fresh directory, and
// 1 when it said it succeeded.
struct GateVerbRow {
    const char* Name;
    const char* Verb;  // the verb the refusal names
    std::function<int(const std::string& tree)> Act;
};

std::string GateSlurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<GateVerbRow>& GateVerbRows()
{
    static const std::vector<GateVerbRow> rows = {
        {"TRV_DeleteFile", TRV_GATE_REMOVE,
         [](const std::string& t) { return TRV_DeleteFile((t + "/file.txt").c_str()); }},
        {"TRV_RemoveDirectory", TRV_GATE_REMOVE,
         [](const std::string& t) { return TRV_RemoveDirectory((t + "/empty").c_str()); }},
        {"TRV_DeleteInTree", TRV_GATE_REMOVE,
         [](const std::string& t) {
             uint32_t error = 0;
             return TRV_DeleteInTree(t.c_str(), (t + "/file.txt").c_str(), 0, &error);
         }},
        {"TRV_DeleteTreeInTree", TRV_GATE_REMOVE,
         [](const std::string& t) {
             uint32_t error = 0;
             uint64_t bytes = 0;
             return TRV_DeleteTreeInTree(t.c_str(), (t + "/dir").c_str(), &bytes, &error, nullptr);
         }},
        {"TRV_RenameFile", TRV_GATE_RENAME,
         [](const std::string& t) { return TRV_RenameFile((t + "/file.txt").c_str(), (t + "/moved.txt").c_str()); }},
        {"TRV_RenameFileAt", TRV_GATE_RENAME,
         [](const std::string& t) {
             const int dir = open(t.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             const int renamed = TRV_RenameFileAt(dir, "file.txt", dir, "moved.txt");
             close(dir);
             return renamed;
         }},
        {"TRV_MoveFile", TRV_GATE_RENAME,
         [](const std::string& t) { return TRV_MoveFile((t + "/file.txt").c_str(), (t + "/moved.txt").c_str()); }},
        {"TRV_SafeCopy::MoveFile", TRV_GATE_RENAME,
         [](const std::string& t) {
             uint32_t error = 0;
             return TRV_SafeCopy::MoveFile((t + "/file.txt").c_str(), (t + "/moved.txt").c_str(), 0, &error);
         }},
        {"TRV_OpenRegularFile for writing", TRV_GATE_WRITE,
         [](const std::string& t) {
             uint32_t error = 0;
             const int fd = TRV_OpenRegularFile((t + "/file.txt").c_str(), O_WRONLY | O_TRUNC, 0644, 0, &error);
             if (fd >= 0)
                 close(fd);
             return fd >= 0 ? 1 : 0;
         }},
        {"TRV_AtomicFile over the file", TRV_GATE_WRITE,
         [](const std::string& t) {
             TRV_AtomicFile file;
             uint32_t error = 0;
             return file.Create((t + "/file.txt").c_str(), &error) && file.Write("new", 3, &error) &&
                    file.Commit(&error);
         }},
        {"TRV_SafeCopy::CopyFile over the file", TRV_GATE_WRITE,
         [](const std::string& t) {
             std::ofstream(t + "/source.txt") << "new";
             uint32_t error = 0;
             return TRV_SafeCopy::CopyFile((t + "/source.txt").c_str(), (t + "/file.txt").c_str(),
                                           TRV_SAFE_COPY_REPLACE, &error);
         }},
        {"TRV_RenameOver", TRV_GATE_RENAME,
         [](const std::string& t) {
             std::ofstream(t + "/source.txt") << "new";
             return TRV_RenameOver((t + "/source.txt").c_str(), (t + "/file.txt").c_str(), nullptr);
         }},
        {"TRV_FileWiper::WipeFile", TRV_GATE_WIPE,
         [](const std::string& t) {
             TRV_ProcessOptions options;
             TRV_FileWiper wiper(&options, nullptr);
             uint32_t error = 0;
             return wiper.WipeFile((t + "/file.txt").c_str(), &error);
         }},
        {"TRV_SetFileMode", TRV_GATE_METADATA,
         [](const std::string& t) { return TRV_SetFileMode((t + "/file.txt").c_str(), 0600, nullptr); }},
        {"TRV_SetFileTimes", TRV_GATE_METADATA,
         [](const std::string& t) { return TRV_SetFileTimes((t + "/file.txt").c_str(), 0, 0, nullptr); }},
        {"TRV_VirtualProcess::Execute", TRV_GATE_RUN,
         [](const std::string& t) {
             std::unique_ptr<TRV_VirtualProcess> process(TRV_CreateProcess());
             uint32_t error = 0;
             if (!process || !process->Execute({"/bin/rm", t + "/file.txt"}, nullptr, 0, &error))
                 return 0;
             process->Wait(TRV_INFINITE);
             return 1;
         }},
        {"TRV_StartDetachedProcess", TRV_GATE_RUN,
         [](const std::string& t) {
             uint32_t error = 0;
             // The program reads the line it is given first: the pipe's reader
             // is there when the line is written.
             const int started = TRV_StartDetachedProcess(
                 {"/bin/sh", "-c", "read line; exec /bin/rm \"$0\"", t + "/file.txt"}, "go", &error);
             // The detached removal is waited for by its effect.
             for (int i = 0; started && i < 2000 && std::filesystem::exists(t + "/file.txt"); ++i)
                 usleep(1000);
             return started;
         }},
    };
    return rows;
}

// The tree a row acts on, as it was made.
bool GateTreeAsMade(const std::string& tree)
{
    struct stat st {};
    return GateSlurp(tree + "/file.txt") == "kept" && stat((tree + "/file.txt").c_str(), &st) == 0 &&
           (st.st_mode & 07777) == 0644 && st.st_mtime > 0 && std::filesystem::exists(tree + "/dir/inner.txt") &&
           std::filesystem::exists(tree + "/empty") &&
           !std::filesystem::exists(tree + "/moved.txt");
}

void GateMakeTree(const std::string& tree)
{
    std::filesystem::create_directories(tree + "/dir");
    std::filesystem::create_directories(tree + "/empty");
    std::ofstream(tree + "/file.txt") << "kept";
    std::ofstream(tree + "/dir/inner.txt") << "inner";
    chmod((tree + "/file.txt").c_str(), 0644);
}

}  // namespace

// The process's gate installed for a test, taken away after it.
class ProcessGateHeld {
public:
    ProcessGateHeld(std::function<int()> closed, const std::vector<std::string>& ownState = {})
        : m_Gate(std::make_shared<TRV_ReadOnlyGate>(std::move(closed), "the server", 1))
    {
        TRV_SetOwnState(ownState);
        TRV_SetProcessGate(m_Gate);
    }
    ~ProcessGateHeld()
    {
        TRV_SetProcessGate(nullptr);
        TRV_SetOwnState({});
    }
    const std::shared_ptr<TRV_ReadOnlyGate>& Gate() const { return m_Gate; }

private:
    std::shared_ptr<TRV_ReadOnlyGate> m_Gate;
};

// Every file-changing verb under the process's closed gate: refused with
// EROFS and the reason (who, the verb, the path), the file kept, on a thread
// with no gate of its own as on a task's; under an open gate, with no gate
// (the utility), and under an own-state scope (the process's own state or a
// path the scope names) it acts. Running a program is refused wherever it
// would run.
TEST(TRV_ReadOnlyGate, EveryVerbIsHeldWhileTheGateIsClosed)
{
    std::atomic<int> closed{1};
    size_t rows = 0;
    for (const GateVerbRow& row : GateVerbRows()) {
        enum class Place { NoGate, Open, ClosedOutside, ClosedTask, ClosedOwnState, ClosedNamed };
        for (const Place place : {Place::NoGate, Place::Open, Place::ClosedOutside, Place::ClosedTask,
                                  Place::ClosedOwnState, Place::ClosedNamed}) {
            SCOPED_TRACE(std::string(row.Name) + " place " + std::to_string(static_cast<int>(place)));
            ++rows;
            TempDir own;
            TempDir outside;
            const bool inOwn = place == Place::ClosedOwnState || place == Place::ClosedNamed;
            const std::string tree = (inOwn ? own.Path() : outside.Path()) + "/tree";
            GateMakeTree(tree);
            closed = place == Place::Open ? 0 : 1;
            std::optional<ProcessGateHeld> process;
            if (place != Place::NoGate)
                process.emplace([&] { return closed.load(); }, std::vector<std::string>{own.Path()});
            std::shared_ptr<TRV_ReadOnlyGate> task;
            if (place == Place::ClosedTask)
                task = std::make_shared<TRV_ReadOnlyGate>([&] { return closed.load(); }, "the task Purge");
            ReportCapture capture;
            int acted = 0;
            {
                TRV_ThreadGateScope held(task);
                std::optional<TRV_OwnStateScope> scope;
                if (place == Place::ClosedOwnState)
                    scope.emplace();
                else if (place == Place::ClosedNamed)
                    scope.emplace(std::vector<std::string>{tree});
                errno = 0;
                TRV_GateTakeRefusal();
                acted = row.Act(tree);
            }
            const bool refused = place == Place::ClosedOutside || place == Place::ClosedTask ||
                                 (inOwn && row.Verb == std::string(TRV_GATE_RUN));
            if (refused) {
                EXPECT_EQ(acted, 0);
                EXPECT_TRUE(GateTreeAsMade(tree));
                const std::shared_ptr<TRV_ReadOnlyGate>& gate = task ? task : process->Gate();
                EXPECT_EQ(gate->IsTripped(), 1);
                const std::string reason = gate->GetRefusal();
                const std::string who = task ? "the task Purge" : "the server";
                EXPECT_EQ(reason.rfind("the server is in read-only mode: " + who + " may not " +
                                           std::string(row.Verb) + " - ",
                                       0),
                          0u)
                    << reason;
                EXPECT_TRUE(capture.Contains(reason));
            } else {
                EXPECT_EQ(acted, 1);
                EXPECT_FALSE(GateTreeAsMade(tree));
                if (process) {
                    EXPECT_EQ(process->Gate()->IsTripped(), 0);
                }
            }
        }
    }
    std::cout << "[ rows     ] " << rows << " verbs x places\n";
}

// A thread made while a task's gate is held holds it too (an engine's
// workers), and the gate goes with the scope: the thread that held it has
// none after. A thread made under an own-state scope holds none: the
// process's gate refuses it.
TEST(TRV_ReadOnlyGate, ThreadsMadeUnderTheGateHoldIt)
{
    TempDir dir;
    const std::string file = dir.WriteFile("file.txt", "kept");
    auto gate = std::make_shared<TRV_ReadOnlyGate>([] { return 1; }, "the task Purge");
    // The file's removal on a thread made now: 1 removed, 0 refused.
    auto removedOnAThread = [&] {
        int removed = -1;
        TRV_VirtualThread worker([&] {
            removed = TRV_DeleteFile(file.c_str());
            return 0u;
        });
        EXPECT_EQ(worker.IsObjectValid(), 1);
        worker.Wait(TRV_INFINITE);
        return removed;
    };
    {
        TRV_ThreadGateScope held(gate);
        EXPECT_EQ(removedOnAThread(), 0);
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(gate->IsTripped(), 1);
    EXPECT_FALSE(TRV_GetThreadGate());
    {
        ProcessGateHeld process([] { return 1; }, {dir.Path()});
        TRV_OwnStateScope own;
        EXPECT_EQ(removedOnAThread(), 0);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    EXPECT_EQ(TRV_DeleteFile(file.c_str()), 1);
}

// The process's own temporaries stay its own under a closed gate (a mail
// action's attachment, a report's download): written into and removed. A
// temporary in a directory of the caller's is a write there, refused.
TEST(TRV_ReadOnlyGate, TheProcesssOwnTemporariesStayWritable)
{
    TempDir outside;
    ProcessGateHeld process([] { return 1; });
    char made[TRV_MAX_PATH];
    uint32_t error = 0;
    ASSERT_EQ(TRV_MakeTempDir("hbk_gate_", made, sizeof(made), &error), 1);
    const std::string inside = std::string(made) + "/attachment.txt";
    const int fd = TRV_OpenRegularFile(inside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600, 0, &error);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(TRV_DeleteFile(inside.c_str()), 1);
    EXPECT_EQ(TRV_RemoveDirectory(made), 1);
    EXPECT_EQ(process.Gate()->IsTripped(), 0);
    // Once removed it is no temporary of the process any more.
    ASSERT_EQ(mkdir(made, 0700), 0);
    EXPECT_EQ(TRV_RemoveDirectory(made), 0);
    rmdir(made);
    char placed[TRV_MAX_PATH];
    EXPECT_EQ(TRV_MakeTempFile(outside.Path().c_str(), "hbk_gate_", placed, sizeof(placed), &error), 0);
    EXPECT_TRUE(outside.Entries().empty());
    EXPECT_EQ(process.Gate()->IsTripped(), 1);
}

// The exemptions never reach a user's home: HOME, the directory holding it
// and "/" are left out of the own state and of a scope's names, whatever
// asks for them; a file named exactly inside HOME (a log) is its own, the
// rest of HOME is not. The list kept is what the gate exempts.
TEST(TRV_ReadOnlyGate, TheExemptionsLeaveOutTheHomeDirectories)
{
    TempDir home;
    TempDir state;
    const std::string homePath = home.Path() + "/user";
    std::filesystem::create_directories(homePath + "/work");
    const char* before = getenv("HOME");
    const std::string saved = before ? before : "";
    setenv("HOME", homePath.c_str(), 1);
    std::ofstream(homePath + "/work/file.txt") << "kept";
    std::ofstream(homePath + "/harbrook_messages.txt") << "log";
    EXPECT_EQ(TRV_IsHomeOrAbove(homePath.c_str()), 1);
    EXPECT_EQ(TRV_IsHomeOrAbove(home.Path().c_str()), 1);
    EXPECT_EQ(TRV_IsHomeOrAbove("/"), 1);
    EXPECT_EQ(TRV_IsHomeOrAbove((homePath + "/work").c_str()), 0);
    {
        ProcessGateHeld process([] { return 1; }, {homePath, home.Path(), "/", state.Path(), homePath + "/"});
        const std::vector<std::string> kept = TRV_GetOwnState();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0], state.Path());
        {
            TRV_OwnStateScope own;
            TRV_OwnStateScope named({homePath, home.Path(), homePath + "/harbrook_messages.txt"});
            EXPECT_EQ(TRV_DeleteFile((homePath + "/work/file.txt").c_str()), 0);
            EXPECT_EQ(TRV_DeleteFile((homePath + "/harbrook_messages.txt").c_str()), 1);
            std::ofstream(state.Path() + "/tasks.qly") << "list";
            EXPECT_EQ(TRV_DeleteFile((state.Path() + "/tasks.qly").c_str()), 1);
            // A task's steps under the thread's scope hold none of it.
            TRV_NoOwnStateScope none;
            std::ofstream(state.Path() + "/tasks.qly") << "list";
            EXPECT_EQ(TRV_DeleteFile((state.Path() + "/tasks.qly").c_str()), 0);
        }
        // Without a scope the server's own state is refused too.
        EXPECT_EQ(TRV_DeleteFile((state.Path() + "/tasks.qly").c_str()), 0);
        EXPECT_TRUE(std::filesystem::exists(state.Path() + "/tasks.qly"));
    }
    EXPECT_TRUE(std::filesystem::exists(homePath + "/work/file.txt"));
    if (before)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
}

// A program of the server's own (a disk's health query) runs under a closed
// gate while its scope lives; the refusal of any other is the calling
// thread's to tell (taken once).
TEST(TRV_ReadOnlyGate, OnlyTheServersOwnProgramsRun)
{
    ProcessGateHeld process([] { return 1; });
    uint32_t error = 0;
    {
        std::unique_ptr<TRV_VirtualProcess> program(TRV_CreateProcess());
        ASSERT_TRUE(program);
        TRV_GateTakeRefusal();
        EXPECT_EQ(program->Execute(std::vector<std::string>{"/bin/true"}, nullptr, 0, &error), 0);
        const std::string refusal = TRV_GateTakeRefusal();
        EXPECT_EQ(refusal, "the server is in read-only mode: the server may not run the program - /bin/true");
        EXPECT_EQ(TRV_GateTakeRefusal(), "");
    }
    {
        TRV_OwnProgramScope own;
        std::unique_ptr<TRV_VirtualProcess> program(TRV_CreateProcess());
        ASSERT_TRUE(program);
        ASSERT_EQ(program->Execute(std::vector<std::string>{"/bin/true"}, nullptr, 0, &error), 1);
        program->Wait(TRV_INFINITE);
    }
    EXPECT_EQ(TRV_ProcessIsReadOnly(), 1);
}
