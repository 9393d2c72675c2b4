/*
 * A sampling thread turns kernel counters into report values in three steps: it takes a reading,
 * compares it with the one before, and adds the results under the report's lock. Levels such as
 * memory and disk space come from one reading, while CPU shares and disk rates come from the
 * difference of two. A parser that finds no data leaves its flag at 0, and the values that depend
 * on it are then skipped, not stored as zero. The disk path and its statistics path are set before
 * the thread starts.
 */
#include "monitors/TRV_SystemMonitor.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/TRV_Errors.h"
#include "text/TRV_Time.h"

namespace {

// Reads to the end of the stream instead of asking for a size, because files under /proc report a
// size of 0. A file that cannot be opened gives an empty text, which the parsers reject.
std::string ReadKernelText(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps the result within 0 to 100, so 1200 ms of request time in a 1000 ms interval counts as
// 100, not 120. An empty whole gives 0 instead of a division by zero.
double Percent(double part, double whole)
{
    if (whole <= 0.0)
        return 0.0;
    const double value = part * 100.0 / whole;
    return value < 0.0 ? 0.0 : value > 100.0 ? 100.0 : value;
}

// A counter difference; a counter that went back (a reset) counts nothing.
uint64_t Delta(uint64_t current, uint64_t previous)
{
    return current >= previous ? current - previous : 0;
}

}  // namespace

TRV_SystemMonitor::TRV_SystemMonitor()
{
    SetObjectValid(TRV_ThreadObj::IsObjectValid() && m_Report.IsObjectValid() ? 1 : 0);
}

TRV_SystemMonitor::~TRV_SystemMonitor()
{
    StopProcess();
}

int TRV_SystemMonitor::StartProcess(uint32_t /*flags*/, const char* disk, uint32_t* error)
{
    auto fail = [error](uint32_t code) {
        if (error)
            *error = code;
        return 0;
    };
    // The sampling thread reads m_Disk and m_BlockStat without a lock, so a second start is
    // refused before either changes.
    if (GetThreadStatus() == 11)
        return fail(TRV_ERR_INVALID_PARAM);
    m_Disk = disk && *disk ? disk : "/";
    struct stat info {};
    if (stat(m_Disk.c_str(), &info) != 0)
        return fail(TRV_TranslateOsError(errno));
    // The statistics of the block device that holds the path: a partition
    // has its own. Major 0 (overlays, tmpfs, network file systems) has none.
    m_BlockStat.clear();
    if (major(info.st_dev) != 0) {
        char path[64];
        snprintf(path, sizeof(path), "/sys/dev/block/%u:%u/stat", major(info.st_dev), minor(info.st_dev));
        // The path is kept only if it yields text; while m_BlockStat is empty, Read leaves HasDisk
        // at 0.
        if (!ReadKernelText(path).empty())
            m_BlockStat = path;
    }
    {
        // WaitForSamples counts from this start, while the history already in the report stays.
        std::lock_guard<std::mutex> lock(m_SampleLock);
        m_Samples = 0;
    }
    // Set before Lock, because WaitForSamples gives up at any status other than 11.
    m_Report.SetProcessStatus(11);
    if (!Lock("TRV_SystemMonitor::StartProcess", error)) {
        m_Report.SetProcessStatus(0);
        return 0;
    }
    if (error)
        *error = 0;
    return 1;
}

int TRV_SystemMonitor::StopProcess()
{
    Unlock(__FILE__);
    // Only status 11 becomes 1, so a monitor that never started (10) or failed to start (0) keeps
    // its status.
    if (m_Report.GetProcessStatus() == 11)
        m_Report.SetProcessStatus(1);
    m_Sampled.notify_all();
    return 1;
}

int TRV_SystemMonitor::WaitForSamples(uint64_t count, uint32_t milliseconds)
{
    std::unique_lock<std::mutex> lock(m_SampleLock);
    // The wait also ends when the status leaves 11, so the count is tested again: asked for 2
    // samples and stopped after 1, the wait succeeds but the result is 0.
    return m_Sampled.wait_for(lock, std::chrono::milliseconds(milliseconds),
                              [&] { return m_Samples >= count || m_Report.GetProcessStatus() != 11; }) &&
                   m_Samples >= count
               ? 1
               : 0;
}

// Sets the flags of the sources it could read and clears none, so the caller must pass a fresh
// reading.
int TRV_SystemMonitor::Read(tagTRV_SYSMON_READING* reading) const
{
    reading->TimeUs = TRV_GetTickCountUs();
    ParseProcStat(ReadKernelText("/proc/stat"), reading);
    ParseMemInfo(ReadKernelText("/proc/meminfo"), reading);
    if (!m_BlockStat.empty())
        ParseBlockStat(ReadKernelText(m_BlockStat), reading);
    struct statvfs space {};
    if (statvfs(m_Disk.c_str(), &space) == 0) {
        // Both counts are in units of f_frsize. f_bavail leaves out the blocks reserved for root,
        // so these count as used: 1000 blocks with 400 available are 60 percent used.
        reading->DiskTotal = static_cast<uint64_t>(space.f_blocks) * space.f_frsize;
        reading->DiskFree = static_cast<uint64_t>(space.f_bavail) * space.f_frsize;
        reading->HasSpace = 1;
    }
    return reading->HasCpu || reading->HasMemory || reading->HasDisk || reading->HasSpace;
}

uint32_t TRV_SystemMonitor::ThreadFunc()
{
    tagTRV_SYSMON_READING previous;
    bool first = true;
    do {
        tagTRV_SYSMON_READING current;
        Read(&current);
        {
            // Read has finished by now, so readers of the report are not held up by file access.
            std::lock_guard<std::mutex> lock(m_Report.GetLock());
            AddSamples(first ? nullptr : &previous, current, TRV_GetAbsTime(), &m_Report);
        }
        previous = current;
        first = false;
        {
            // Counted only after the values are in the report, so a caller released by
            // WaitForSamples finds them there.
            std::lock_guard<std::mutex> lock(m_SampleLock);
            ++m_Samples;
        }
        m_Sampled.notify_all();
    } while (GetStopEvent()->Wait(m_Interval) != 1);
    return 1;
}

int TRV_SystemMonitor::ParseProcStat(const std::string& text, tagTRV_SYSMON_READING* reading)
{
    // "cpu  user nice system idle iowait irq softirq steal ..."
    unsigned long long v[8] = {};
    const int read = sscanf(text.c_str(), "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3],
                            &v[4], &v[5], &v[6], &v[7]);
    // The first four fields are required; later ones that are absent stay 0.
    if (read < 4)
        return 0;
    // "cpu 10 2 5 80 3 1 1 4" gives user 12, kernel 7, idle 83 and total 106; the last field,
    // steal, is part of the total only.
    reading->CpuUser = v[0] + v[1];
    reading->CpuKernel = v[2] + v[5] + v[6];
    reading->CpuIdle = v[3] + v[4];
    reading->CpuTotal = v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6] + v[7];
    reading->HasCpu = 1;
    return 1;
}

int TRV_SystemMonitor::ParseMemInfo(const std::string& text, tagTRV_SYSMON_READING* reading)
{
    std::istringstream lines(text);
    std::string line;
    unsigned long long total = 0, available = 0, free = 0;
    bool hasTotal = false, hasAvailable = false;
    while (std::getline(lines, line)) {
        unsigned long long value = 0;
        if (sscanf(line.c_str(), "MemTotal: %llu kB", &value) == 1) {
            total = value;
            hasTotal = true;
        } else if (sscanf(line.c_str(), "MemAvailable: %llu kB", &value) == 1) {
            available = value;
            hasAvailable = true;
        } else if (sscanf(line.c_str(), "MemFree: %llu kB", &value) == 1) {
            free = value;
        }
    }
    if (!hasTotal)
        return 0;
    reading->MemTotal = total * 1024;
    // MemFree stands in where the kernel gives no MemAvailable; it is usually lower, as it leaves
    // out reclaimable cache.
    reading->MemAvailable = (hasAvailable ? available : free) * 1024;
    reading->HasMemory = 1;
    return 1;
}

int TRV_SystemMonitor::ParseBlockStat(const std::string& text, tagTRV_SYSMON_READING* reading)
{
    // reads merged sectors ms writes merged sectors ms in-flight io-ms ...
    unsigned long long v[10] = {};
    if (sscanf(text.c_str(), "%llu %llu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4],
               &v[5], &v[6], &v[7], &v[8], &v[9]) != 10)
        return 0;
    // Merged requests (v[1], v[5]) and the requests in flight (v[8]) are skipped; the latter is a
    // momentary level, not a running count.
    reading->Reads = v[0];
    reading->ReadSectors = v[2];
    reading->ReadMs = v[3];
    reading->Writes = v[4];
    reading->WriteSectors = v[6];
    reading->WriteMs = v[7];
    reading->IoMs = v[9];
    reading->HasDisk = 1;
    return 1;
}

void TRV_SystemMonitor::AddSamples(const tagTRV_SYSMON_READING* previous, const tagTRV_SYSMON_READING& current,
                                   uint64_t time, TRV_SystemMonitorReport* report)
{
    // GetCounter's result is used unchecked: the report's constructor makes a counter for each
    // type added here.
    auto add = [&](uint32_t type, double value) { report->GetCounter(type)->AddValue(value, time); };
    if (current.HasMemory) {
        const double used = static_cast<double>(Delta(current.MemTotal, current.MemAvailable));
        add(TRV_SYSMON_TOTAL_MEMORY, static_cast<double>(current.MemTotal));
        add(TRV_SYSMON_MEMORY_USAGE, Percent(used, static_cast<double>(current.MemTotal)));
        add(TRV_SYSMON_USED_MEMORY, used);
        add(TRV_SYSMON_FREE_MEMORY, static_cast<double>(current.MemAvailable));
    }
    if (current.HasSpace) {
        const double used = static_cast<double>(Delta(current.DiskTotal, current.DiskFree));
        add(TRV_SYSMON_TOTAL_DISK_SPACE, static_cast<double>(current.DiskTotal));
        add(TRV_SYSMON_DISK_SPACE_USAGE, Percent(used, static_cast<double>(current.DiskTotal)));
        add(TRV_SYSMON_USED_DISK_SPACE, used);
        add(TRV_SYSMON_FREE_DISK_SPACE, static_cast<double>(current.DiskFree));
    }
    if (!previous)
        return;
    if (current.HasCpu && previous->HasCpu) {
        // Ticks cancel out in the ratio: if the total grows by 100 and idle by 60, usage is 40
        // percent.
        const double total = static_cast<double>(Delta(current.CpuTotal, previous->CpuTotal));
        add(TRV_SYSMON_CPU_USAGE, Percent(total - static_cast<double>(Delta(current.CpuIdle, previous->CpuIdle)), total));
        add(TRV_SYSMON_USER_CPU_USAGE, Percent(static_cast<double>(Delta(current.CpuUser, previous->CpuUser)), total));
        add(TRV_SYSMON_KERNEL_CPU_USAGE,
            Percent(static_cast<double>(Delta(current.CpuKernel, previous->CpuKernel)), total));
    }
    const double ms = static_cast<double>(Delta(current.TimeUs, previous->TimeUs)) / 1000.0;
    // Both readings need the data, so one failed read costs two activity samples. The test on ms
    // keeps the divisions by seconds below from dividing by zero.
    if (current.HasDisk && previous->HasDisk && ms > 0.0) {
        const double seconds = ms / 1000.0;
        const double reads = static_cast<double>(Delta(current.Reads, previous->Reads));
        const double writes = static_cast<double>(Delta(current.Writes, previous->Writes));
        // The kernel counts these sectors in 512 bytes whatever the device's block size: 800
        // sectors in 2 seconds are 204800 bytes per second.
        const double readBytes = static_cast<double>(Delta(current.ReadSectors, previous->ReadSectors)) * 512.0;
        const double writeBytes = static_cast<double>(Delta(current.WriteSectors, previous->WriteSectors)) * 512.0;
        add(TRV_SYSMON_DISK_ACTIVITY, Percent(static_cast<double>(Delta(current.IoMs, previous->IoMs)), ms));
        // Times of overlapping requests add up and can exceed the interval, which Percent caps at
        // 100.
        add(TRV_SYSMON_DISK_READ_ACTIVITY, Percent(static_cast<double>(Delta(current.ReadMs, previous->ReadMs)), ms));
        add(TRV_SYSMON_DISK_WRITE_ACTIVITY,
            Percent(static_cast<double>(Delta(current.WriteMs, previous->WriteMs)), ms));
        add(TRV_SYSMON_DISK_TRANSFER, (readBytes + writeBytes) / seconds);
        add(TRV_SYSMON_DISK_READ_RATE, readBytes / seconds);
        add(TRV_SYSMON_DISK_WRITE_RATE, writeBytes / seconds);
        add(TRV_SYSMON_DISK_IOPS, (reads + writes) / seconds);
        add(TRV_SYSMON_DISK_READ_IOPS, reads / seconds);
        add(TRV_SYSMON_DISK_WRITE_IOPS, writes / seconds);
    }
}
