// TRV_StderrFilter: while it lives, the lines written to the process's
// standard error stream (stderr) that begin with one of the given prefixes
// are kept back - a library's own diagnostics, which its caller tells in
// its own words - and every other line still goes to standard error. One
// filter at a time in the process (a second one waits); any thread's
// writes through stderr pass the filter meanwhile.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

class TRV_StderrFilter {
public:
    explicit TRV_StderrFilter(std::initializer_list<const char*> prefixes);
    ~TRV_StderrFilter();
    TRV_StderrFilter(const TRV_StderrFilter&) = delete;
    TRV_StderrFilter& operator=(const TRV_StderrFilter&) = delete;

    // The lines kept back so far (at most a hundred), without their ends.
    const std::vector<std::string>& GetHeld() const { return m_Held; }

private:
    static ssize_t Write(void* cookie, const char* data, size_t size);
    void Line(const std::string& line);

    std::unique_lock<std::mutex> m_Lock;
    std::vector<std::string> m_Prefixes;
    std::vector<std::string> m_Held;
    FILE* m_Own = nullptr;
};
