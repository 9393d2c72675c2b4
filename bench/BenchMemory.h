// Resident memory for the benchmark programs (not part of any library).
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

// Resident memory now (kB), from /proc/self/status.
inline long CurrentRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return atol(line.c_str() + 6);
    }
    return 0;
}

// Peak resident memory of this process so far (kB).
inline long PeakRssKb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
