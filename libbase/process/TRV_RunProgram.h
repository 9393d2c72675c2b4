// Running an outside program to its end and taking its standard output:
// the argument vector goes to the child-process runner (TRV_Process) as it
// is, without a shell; standard error is discarded. Bounded in time (the
// child's process group is killed when the time-out passes) and in output
// size. Plain function; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Runs argv[0] (looked up in PATH when it holds no '/') with the rest of
// argv as its arguments. 1 when the program ran to its end, with its exit
// code (128 plus the signal for one that a signal ended) and its standard
// output; 0 with the error: 100113 when the program does not exist, 100197
// when it did not end within timeout milliseconds, 100120 when its output
// passed outputLimit bytes, or the operating system's.
int TRV_RunProgram(const std::vector<std::string>& argv, uint32_t timeout, uint32_t outputLimit, int32_t* exitCode,
                   std::string* output, uint32_t* error);
