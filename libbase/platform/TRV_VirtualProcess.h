// The platform child process: the system's one way to run an outside
// program. A command is an argument vector started with posix_spawnp,
// never through a shell: a text command line is first split into words by
// TRV_SplitCommandLine (nothing expanded), and a file path is handed over
// as its own argument. The child gets /dev/null as standard input, no
// descriptor of ours beyond 0-2, default signal handling, and its own
// process group, so that it and everything it started can be stopped
// together: on a time-out or abort of ReadOutput, on Terminate and when
// the object goes while the child still runs, the whole group is killed
// and the child reaped (no zombies are left).
//
// Created by TRV_CreateProcess and owned (deleted) by its creator, normally
// a TRV_Process wrapper. One object runs one child at a time and is used
// by one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_Event;

// Start flags of Execute.
// Standard output on a pipe for ReadOutput; standard error discarded.
constexpr uint32_t TRV_PROCESS_FLAG_READ_OUTPUT = 4;
// Standard output and standard error together on the pipe.
constexpr uint32_t TRV_PROCESS_FLAG_READ_ALL_OUTPUT = 8;
// Without either flag the child writes to our standard output and error.

// Called by ReadOutput for every chunk of output (at most the buffer size):
// the bytes, their count, the caller's data and context. 1 goes on; 0 stops
// the reading (the child is then killed).
using TRV_ProcessOutputCallback = int (*)(const char* data, uint32_t length, void* callbackData, void* context);

class TRV_VirtualProcess : public TRV_Object {
public:
    TRV_VirtualProcess();
    // Kills and reaps a child that still runs.
    ~TRV_VirtualProcess() override;
    TRV_VirtualProcess(const TRV_VirtualProcess&) = delete;
    TRV_VirtualProcess& operator=(const TRV_VirtualProcess&) = delete;

    // Splits the command line into words (TRV_SplitCommandLine) and starts
    // them as below; a line that does not split or holds no word fails
    // with 100119.
    virtual int Execute(const char* commandLine, const char* workDir, uint32_t flags, uint32_t* error);
    // Starts argv[0] (looked up in PATH when it holds no '/') with the
    // arguments, in workDir when one is given. 1 when the program started;
    // 0 with the error number: the operating system's (translated, e.g.
    // 100113 for a program that does not exist), 100119 for an empty
    // vector, 100138 while an earlier child still runs.
    virtual int Execute(const std::vector<std::string>& argv, const char* workDir, uint32_t flags,
                        uint32_t* error);
    // Reads the child's output (started with a READ flag) until its end,
    // bufferSize bytes at a time, handing every chunk to the callback; the
    // abort event (may be null) is tested at least every pollInterval ms.
    // Then waits for the child to end. 1 when the output was read to its
    // end (*count: bytes read). 0 with the error: 100197 when the time-out
    // (ms from the call, TRV_INFINITE for none) passed first, 100120 when
    // the abort event was signalled or the callback stopped the reading,
    // 100138 without an output pipe, or the operating system's error; the
    // child's group is then killed and the child reaped. A child that ends
    // its output but goes on running past the time-out is killed; the
    // output was complete, so the result is 1.
    virtual int ReadOutput(uint32_t bufferSize, uint32_t pollInterval, uint32_t timeout,
                           TRV_ProcessOutputCallback callback, void* callbackData, void* context,
                           TRV_Event* abortEvent, uint64_t* count, uint32_t* error);
    // Waits up to the time (TRV_INFINITE: no limit) for the child to end:
    // 1 when it has ended (or none was started), 15 while it still runs.
    virtual uint32_t Wait(uint32_t milliseconds);
    // Kills the child's process group and reaps the child; 1.
    virtual int Terminate();
    // 1 while a started child has not ended.
    virtual int IsRunning();
    // 1 with the exit status once the child has ended: its exit code, or
    // 128 plus the number of the signal that ended it.
    virtual int GetExitCode(int32_t* code);
    // The child's process id; 0 when none was started.
    virtual int32_t GetProcessId();

private:
    void KillGroup();
    int Reap(bool block);
    void CloseDescriptors();

    int32_t m_Pid = 0;
    int m_PidFd = -1;      // readable once the child has ended
    int m_OutputFd = -1;   // read end of the output pipe
    bool m_Running = false;
    int32_t m_ExitCode = 0;
};

// A new process object, or null when it cannot be made. The caller deletes it.
TRV_VirtualProcess* TRV_CreateProcess();
