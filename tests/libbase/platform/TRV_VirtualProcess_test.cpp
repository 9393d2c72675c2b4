/*
 * Starts real programs through the process class and checks their output, start errors, time-outs,
 * aborts, exit codes and clean-up. Most tests go through RunArgs, which starts the child and reads
 * its output through Collect into a RunResult; the others call Execute and ReadOutput themselves
 * to give a working directory, an event or a callback that stops early. A read follows a
 * successful start, and whichever way it ends, the tests expect the child to be gone afterwards.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "platform/TRV_VirtualProcess.h"
#include "support/ReportCapture.h"
#include "threads/TRV_Event.h"

namespace {

// What Collect gathers over one read, with two switches that let the callback act on the read
// itself. The event is borrowed and may be null.
struct Collected {
    std::string Output;
    std::vector<uint32_t> Chunks;
    TRV_Event* SetOnFirstChunk = nullptr;
    bool StopAtOnce = false;
};

int Collect(const char* data, uint32_t length, void* callbackData, void* context)
{
    auto* collected = static_cast<Collected*>(callbackData);
    // The callers pass this made-up address as the context; it is compared but not dereferenced,
    // and shows that the pointer arrives unchanged.
    EXPECT_EQ(context, reinterpret_cast<void*>(0x1234));
    collected->Output.append(data, length);
    collected->Chunks.push_back(length);
    if (collected->SetOnFirstChunk)
        collected->SetOnFirstChunk->Set();
    // Returning 0 ends the read, 1 lets it go on.
    return collected->StopAtOnce ? 0 : 1;
}

// When the start fails the read is skipped and its fields stay 0, so Read 0 together with
// ReadError 0 means that no read took place.
struct RunResult {
    int Started = 0;
    int Read = 0;
    uint32_t StartError = 0;
    uint32_t ReadError = 0;
    uint64_t Count = 0;
    Collected Data;
};

// Starts the program and, if that worked, reads until its output ends, the time is up or the event
// is set. The process stays with the caller, which can then ask for its exit code.
RunResult RunArgs(TRV_VirtualProcess& process, const std::vector<std::string>& argv, uint32_t flags = 4,
            uint32_t timeout = 10000, TRV_Event* abort = nullptr, uint32_t bufferSize = 40960)
{
    RunResult run;
    run.Started = process.Execute(argv, nullptr, flags, &run.StartError);
    if (run.Started) {
        run.Read = process.ReadOutput(bufferSize, 10, timeout, Collect, &run.Data, reinterpret_cast<void*>(0x1234),
                                      abort, &run.Count, &run.ReadError);
    }
    return run;
}

// 1 once the process of that id has ended (it may stay a zombie of its
// parent), waiting at most the time for it; a process descriptor tells.
bool HasEnded(pid_t pid, int milliseconds)
{
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means that no process has this id any more, which counts as ended; another error gives
    // false, as nothing is known then.
    if (fd < 0)
        return errno == ESRCH;
    // The descriptor becomes readable when the process ends. Unlike waitpid this also works for a
    // process that is not our own child.
    pollfd pfd = {fd, POLLIN, 0};
    int ready = poll(&pfd, 1, milliseconds);
    close(fd);
    return ready == 1;
}

}  // namespace

TEST(VirtualProcess, ReadsTheWholeOutputInChunks)
{
    TRV_VirtualProcess process;
    // With a buffer of 5 bytes the 18 bytes of output need at least four callbacks, so the chunk
    // limit is really put to use.
    RunResult run = RunArgs(process, {"sh", "-c", "printf 'line one\\nline two\\n'; exit 3"}, 4, 10000, nullptr, 5);
    ASSERT_EQ(run.Started, 1);
    EXPECT_EQ(run.StartError, 0u);
    EXPECT_EQ(run.Read, 1);
    EXPECT_EQ(run.ReadError, 0u);
    EXPECT_EQ(run.Data.Output, "line one\nline two\n");
    EXPECT_EQ(run.Count, 18u);
    for (uint32_t chunk : run.Data.Chunks)
        EXPECT_LE(chunk, 5u);
    EXPECT_EQ(process.IsRunning(), 0);
    int32_t code = -1;
    EXPECT_EQ(process.GetExitCode(&code), 1);
    EXPECT_EQ(code, 3);
}

TEST(VirtualProcess, ArgumentsReachTheProgramUnchanged)
{
    // Names that a shell would split, expand or run, besides a leading dash and an empty one. The
    // brackets in the format make the empty name visible as [].
    const std::string names[] = {
        "a \"quoted\" name.txt", "semi;colon; rm -rf x", "$(touch /tmp/hbk_pwned) `id`", "new\nline", "it's",
        "-dash", "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TRV_VirtualProcess process;
        RunResult run = RunArgs(process, {"printf", "[%s]", name});
        ASSERT_EQ(run.Read, 1);
        EXPECT_EQ(run.Data.Output, "[" + name + "]");
    }
    // The name with touch in it would have created this file if a shell had run it. A file of that
    // name left from elsewhere fails the check as well.
    EXPECT_NE(access("/tmp/hbk_pwned", F_OK), 0);
}

TEST(VirtualProcess, CommandLineIsSplitNotInterpreted)
{
    TRV_VirtualProcess process;
    uint32_t error = 1;
    ASSERT_EQ(process.Execute("printf '%s|' 'a b' c;d $(id)", nullptr, 4, &error), 1);
    Collected data;
    ASSERT_EQ(process.ReadOutput(100, 10, 10000, Collect, &data, reinterpret_cast<void*>(0x1234), nullptr,
                                 nullptr, &error),
              1);
    // printf repeats its format for each argument left, so the bars show where the words end: four
    // words, with the semicolon and $(id) as plain text.
    EXPECT_EQ(data.Output, "a b|c;d|$(id)|");

    ReportCapture capture;
    // The open quote follows "printf ", which is 7 characters long, hence offset 7 in the report.
    EXPECT_EQ(process.Execute("printf 'unfinished", nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_TRUE(capture.Contains("TRV_VirtualProcess::Execute: Invalid command line (unterminated single quote at "
                                 "offset 7) - printf 'unfinished"));
    // A line of blanks has no words and so no program to start.
    EXPECT_EQ(process.Execute("   ", nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
}

TEST(VirtualProcess, StartFailures)
{
    TRV_VirtualProcess process;
    uint32_t error = 0;
    // The vector type is written out because a braced list of one string could also match the
    // overload that takes a command line.
    EXPECT_EQ(process.Execute(std::vector<std::string>{"/nonexistent/program"}, nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(process.Execute(std::vector<std::string>{"hbk-no-such-program-xyz"}, nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(process.Execute(std::vector<std::string>{}, nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    // A directory exists but cannot be executed, so the error differs from that of a missing path.
    EXPECT_EQ(process.Execute(std::vector<std::string>{"/etc"}, nullptr, 4, &error), 0);
    EXPECT_EQ(error, TRV_ERR_ACCESS_DENIED);
    EXPECT_EQ(process.GetProcessId(), 0);
    uint64_t count = 5;
    // After the failed starts there is no child to read from, and the read is refused at once
    // instead of waiting.
    EXPECT_EQ(process.ReadOutput(100, 10, 100, nullptr, nullptr, nullptr, nullptr, &count, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
}

// A command that never ends is killed at the time-out together with what
// it started, and reaped.
TEST(VirtualProcess, TimeOutKillsTheWholeGroup)
{
    TRV_VirtualProcess process;
    // The shell prints the id of its background sleep before it waits itself. That gives the test
    // a grandchild to look for, which would live on if only the shell were killed.
    RunResult run = RunArgs(process, {"sh", "-c", "sleep 30 & echo $!; sleep 30"}, 4, 300);
    ASSERT_EQ(run.Started, 1);
    // Ended by the time-out and killed (not by the command's own end).
    EXPECT_EQ(run.Read, 0);
    EXPECT_EQ(run.ReadError, TRV_ERR_PROCESS_TIMEOUT);
    EXPECT_EQ(process.IsRunning(), 0);
    int32_t code = 0;
    ASSERT_EQ(process.GetExitCode(&code), 1);
    // A child ended by a signal gets 128 plus the signal number; SIGKILL is 9, so the code is 137.
    EXPECT_EQ(code, 128 + 9);
    // The child was reaped: it is no longer our child.
    EXPECT_EQ(waitpid(process.GetProcessId(), nullptr, WNOHANG), -1);
    // atoi gives 0 when no id was printed, and the next check then stops the test before it asks
    // about process 0.
    pid_t background = static_cast<pid_t>(atoi(run.Data.Output.c_str()));
    ASSERT_GT(background, 0);
    // The grandchild is not ours to wait for and may take a moment to go, hence the descriptor and
    // the 5 seconds.
    EXPECT_TRUE(HasEnded(background, 5000));
}

TEST(VirtualProcess, AbortEventStopsTheRead)
{
    TRV_Event abort(1, 0);
    {
        TRV_VirtualProcess process;
        // Set before the read begins, so the read must notice an event that is already set, not
        // only one that changes while it waits.
        abort.Set();
        RunResult run = RunArgs(process, {"sleep", "30"}, 4, 30000, &abort);
        EXPECT_EQ(run.Read, 0);
        EXPECT_EQ(run.ReadError, TRV_ERR_STOPPED);
        EXPECT_EQ(process.IsRunning(), 0);
    }
    // Cleared so that only the output of the next child can set it; an event still set could stop
    // that read before any output came.
    abort.Reset();
    {
        // Signalled while the child runs: the first chunk of output sets it.
        TRV_VirtualProcess process;
        uint32_t error = 0;
        ASSERT_EQ(process.Execute({"sh", "-c", "echo started; sleep 30"}, nullptr, 4, &error), 1);
        Collected data;
        data.SetOnFirstChunk = &abort;
        // Stopped by the event (not by the time-out, nor the command's end).
        EXPECT_EQ(process.ReadOutput(100, 10, 30000, Collect, &data, reinterpret_cast<void*>(0x1234), &abort,
                                     nullptr, &error),
                  0);
        EXPECT_EQ(error, TRV_ERR_STOPPED);
        // The chunk that set the event was handed over whole before the read stopped.
        EXPECT_EQ(data.Output, "started\n");
        EXPECT_EQ(process.IsRunning(), 0);
    }
}

TEST(VirtualProcess, CallbackCanStopTheRead)
{
    TRV_VirtualProcess process;
    uint32_t error = 0;
    ASSERT_EQ(process.Execute({"sh", "-c", "echo a; sleep 30"}, nullptr, 4, &error), 1);
    Collected data;
    data.StopAtOnce = true;
    EXPECT_EQ(process.ReadOutput(100, 10, 30000, Collect, &data, reinterpret_cast<void*>(0x1234), nullptr, nullptr,
                                 &error),
              0);
    // A stop by the callback gives the same error as a stop by the event, and the child is ended
    // in the same way.
    EXPECT_EQ(error, TRV_ERR_STOPPED);
    EXPECT_EQ(process.IsRunning(), 0);
}

TEST(VirtualProcess, ChildEnvironment)
{
    // Standard input is empty, standard error is discarded with flag 4 and
    // joins the output with flag 8.
    {
        TRV_VirtualProcess process;
        // cat returns at once because its input is empty; with an open input it would hold the
        // shell until the time-out.
        RunResult run = RunArgs(process, {"sh", "-c", "cat; echo out; echo err >&2"}, 4);
        EXPECT_EQ(run.Data.Output, "out\n");
    }
    {
        TRV_VirtualProcess process;
        RunResult run = RunArgs(process, {"sh", "-c", "echo out; echo err >&2"}, 8);
        // One shell writes both lines in turn to the same stream, so their order is fixed.
        EXPECT_EQ(run.Data.Output, "out\nerr\n");
    }
    // A descriptor of ours without close-on-exec does not reach the child.
    int fd = open("/dev/null", O_RDONLY);
    // Below 3 the number would be that of a standard stream, which the child has open anyway, and
    // the probe would prove nothing.
    ASSERT_GE(fd, 3);
    {
        TRV_VirtualProcess process;
        // $$ is the id of the shell itself, so the probe looks into the descriptors of the child
        // and not into ours.
        std::string probe = "test -e /proc/$$/fd/" + std::to_string(fd) + " && echo open || echo closed";
        RunResult run = RunArgs(process, {"sh", "-c", probe});
        EXPECT_EQ(run.Data.Output, "closed\n");
    }
    close(fd);
    // The child leads its own process group.
    {
        TRV_VirtualProcess process;
        // Field 5 of the stat line is the process group. Cutting at blanks works because the
        // command name, field 2, is "(sh)" and has none.
        RunResult run = RunArgs(process, {"sh", "-c", "cut -d' ' -f5 /proc/$$/stat"});
        EXPECT_EQ(atoi(run.Data.Output.c_str()), process.GetProcessId());
    }
    // The working directory.
    {
        TRV_VirtualProcess process;
        uint32_t error = 0;
        ASSERT_EQ(process.Execute(std::vector<std::string>{"pwd"}, "/tmp", 4, &error), 1);
        Collected data;
        ASSERT_EQ(process.ReadOutput(100, 10, 10000, Collect, &data, reinterpret_cast<void*>(0x1234), nullptr,
                                     nullptr, &error),
                  1);
        EXPECT_EQ(data.Output, "/tmp\n");
    }
}

TEST(VirtualProcess, WaitAndTerminate)
{
    TRV_VirtualProcess process;
    EXPECT_EQ(process.Wait(0), TRV_WAIT_OBJECT);  // nothing started
    uint32_t error = 0;
    ASSERT_EQ(process.Execute({"sleep", "30"}, nullptr, 0, &error), 1);
    EXPECT_EQ(process.IsRunning(), 1);
    EXPECT_EQ(process.Wait(50), TRV_WAIT_TIMEOUT);
    int32_t code = 0;
    // There is no exit code while the child runs, so the call returns 0.
    EXPECT_EQ(process.GetExitCode(&code), 0);
    // A second child cannot start while the first runs.
    EXPECT_EQ(process.Execute(std::vector<std::string>{"true"}, nullptr, 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID);
    EXPECT_EQ(process.Terminate(), 1);
    EXPECT_EQ(process.IsRunning(), 0);
    EXPECT_EQ(process.Wait(0), TRV_WAIT_OBJECT);

    // Once the first child has ended, the same object can start another.
    ASSERT_EQ(process.Execute(std::vector<std::string>{"true"}, nullptr, 0, &error), 1);
    EXPECT_EQ(process.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
    EXPECT_EQ(process.GetExitCode(&code), 1);
    EXPECT_EQ(code, 0);
}

TEST(VirtualProcess, DeletingKillsARunningChild)
{
    pid_t pid = 0;
    {
        // The caller owns the created object; the end of this block deletes it while sleep is
        // still running.
        std::unique_ptr<TRV_VirtualProcess> process(TRV_CreateProcess());
        ASSERT_NE(process, nullptr);
        uint32_t error = 0;
        ASSERT_EQ(process->Execute({"sleep", "30"}, nullptr, 0, &error), 1);
        pid = process->GetProcessId();
    }
    // Killed and reaped: not a child of ours any more.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    // waitpid would give 0 for a child still running and its id for one not yet reaped; ECHILD
    // shows that neither is left.
    EXPECT_EQ(errno, ECHILD);
}
