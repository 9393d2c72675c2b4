// Starting a program that outlives its starter, with one line handed to it
// on its standard input, and reading such a line on the other side. The
// desktop client opens a stored report in a second process of its own this
// way: the secret the child needs travels through a pipe, never on its
// command line. Plain functions; thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Starts argv[0] (an absolute path, or looked up in PATH when it holds no
// '/') with the rest of argv as its arguments, as a process of its own
// session that is not our child (nothing is left to reap). Its standard
// input is a pipe that receives the line followed by "\n" and is then
// closed; standard output and error are ours. The call does not wait for
// the program. 1 when the program was started; 0 with the error: 100113
// when it does not exist, 100119 for an empty vector, or the operating
// system's.
int TRV_StartDetachedProcess(const std::vector<std::string>& argv, const std::string& inputLine, uint32_t* error);

// 1 when this process's standard input is a pipe.
int TRV_IsStdinPipe();
// Reads one line from a standard input that is a pipe, waiting at most the
// time in milliseconds for it; the line end ("\n" or "\r\n") is dropped
// and the text cut to the buffer. 1 when a non-empty line was read; 0 when
// the input is no pipe, ends or stays silent first, or the line is empty.
int TRV_ReadStdinLine(char* buffer, uint32_t capacity, uint32_t timeout);
