// Processor time for the benchmark programs (not part of any library).
#pragma once

#include <sys/resource.h>

// User and system seconds of this process's threads (RUSAGE_SELF) or of its
// ended children (RUSAGE_CHILDREN).
inline double CpuSeconds(int who = RUSAGE_SELF)
{
    struct rusage usage {};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
