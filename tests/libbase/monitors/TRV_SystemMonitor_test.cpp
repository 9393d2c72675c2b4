/*
 * Tests the sampling of CPU, memory and disk, mostly without touching the machine: kernel texts
 * are parsed into readings, and AddSamples turns two readings into counter values. The counter
 * test covers the ring that holds the history. The last test runs the real sampler, which works
 * beside the caller, so the report is read under its lock.
 */
#include "monitors/TRV_SystemMonitor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace {

// Two readings one second apart give the rates and shares of that second.
TEST(TRV_SystemMonitor, TwoReadingsGiveTheSharesAndRatesBetweenThem)
{
    tagTRV_SYSMON_READING first;
    tagTRV_SYSMON_READING second;
    // The cpu0 line with its small numbers must be ignored; the totals are on the line that starts
    // with plain "cpu".
    ASSERT_EQ(TRV_SystemMonitor::ParseProcStat("cpu  100 0 50 800 50 0 0 0 0 0\ncpu0 1 2 3 4\n", &first), 1);
    // The columns begin with user, nice, system, idle and iowait. They grow by 60, 0, 20, 100 and
    // 20, which makes 200 ticks: user 60/200 is 30 percent and kernel 20/200 is 10.
    ASSERT_EQ(TRV_SystemMonitor::ParseProcStat("cpu  160 0 70 900 70 0 0 0 0 0\n", &second), 1);
    const std::string meminfo = "MemTotal:        8000000 kB\nMemFree:          100000 kB\n"
                                "MemAvailable:    2000000 kB\n";
    ASSERT_EQ(TRV_SystemMonitor::ParseMemInfo(meminfo, &second), 1);
    ASSERT_EQ(TRV_SystemMonitor::ParseBlockStat("10 0 80 5 20 0 160 30 0 100 0 0 0 0 0 0 0", &first), 1);
    // Reads grow by 100 and writes by 50, sectors by 2048 and 4096. The busy time grows from 100
    // to 600 ms, 500 ms of one second, hence 50 percent activity.
    ASSERT_EQ(TRV_SystemMonitor::ParseBlockStat("110 0 2128 205 70 0 4256 330 0 600 0 0 0 0 0 0 0", &second), 1);
    // Times are in microseconds, so the readings lie exactly one second apart and each difference
    // is already a rate per second.
    first.TimeUs = 5000000;
    second.TimeUs = 6000000;
    // Disk space is in none of the parsed texts, so it is filled in by hand together with its
    // flag.
    second.DiskTotal = 1000;
    second.DiskFree = 250;
    second.HasSpace = 1;

    // With no earlier reading there is nothing to subtract from, so counters that need a
    // difference get no sample, not even a zero.
    TRV_SystemMonitorReport report;
    TRV_SystemMonitor::AddSamples(nullptr, first, 1, &report);
    // A first reading has no rates.
    EXPECT_EQ(report.GetCpuUsage()->GetTotalValues(), 0u);
    EXPECT_EQ(report.GetDiskRate()->GetTotalValues(), 0u);
    TRV_SystemMonitor::AddSamples(&first, second, 2, &report);

    struct Row {
        uint32_t Type;
        double Value;
    };
    // Kernel memory figures are in units of 1024 bytes and sectors in units of 512. Free memory
    // follows MemAvailable, not the much smaller MemFree: 8000000 - 2000000 leaves 6000000 used,
    // or 75 percent.
    const Row rows[] = {
        // 200 ticks, of them 120 idle or waiting: 40 % busy.
        {TRV_SYSMON_CPU_USAGE, 40.0},
        {TRV_SYSMON_USER_CPU_USAGE, 30.0},
        {TRV_SYSMON_KERNEL_CPU_USAGE, 10.0},
        {TRV_SYSMON_TOTAL_MEMORY, 8000000.0 * 1024},
        {TRV_SYSMON_MEMORY_USAGE, 75.0},
        {TRV_SYSMON_USED_MEMORY, 6000000.0 * 1024},
        {TRV_SYSMON_FREE_MEMORY, 2000000.0 * 1024},
        {TRV_SYSMON_DISK_ACTIVITY, 50.0},
        {TRV_SYSMON_DISK_READ_ACTIVITY, 20.0},
        {TRV_SYSMON_DISK_WRITE_ACTIVITY, 30.0},
        {TRV_SYSMON_DISK_READ_RATE, 2048.0 * 512},
        {TRV_SYSMON_DISK_WRITE_RATE, 4096.0 * 512},
        {TRV_SYSMON_DISK_TRANSFER, 6144.0 * 512},
        {TRV_SYSMON_DISK_READ_IOPS, 100.0},
        {TRV_SYSMON_DISK_WRITE_IOPS, 50.0},
        {TRV_SYSMON_DISK_IOPS, 150.0},
        {TRV_SYSMON_TOTAL_DISK_SPACE, 1000.0},
        {TRV_SYSMON_DISK_SPACE_USAGE, 75.0},
        {TRV_SYSMON_USED_DISK_SPACE, 750.0},
        {TRV_SYSMON_FREE_DISK_SPACE, 250.0},
    };
    for (const Row& row : rows) {
        // Adds the counter's name to a failure message, since the rows share one check.
        SCOPED_TRACE(TRV_SystemMonitorCounter::GetName(row.Type));
        EXPECT_DOUBLE_EQ(report.GetCounter(row.Type)->GetLastValue(), row.Value);
    }
}

TEST(TRV_SystemMonitor, KernelTextsWithoutTheirDataAreRefused)
{
    tagTRV_SYSMON_READING reading;
    EXPECT_EQ(TRV_SystemMonitor::ParseProcStat("intr 1 2 3\n", &reading), 0);
    EXPECT_EQ(TRV_SystemMonitor::ParseMemInfo("SwapTotal: 1 kB\n", &reading), 0);
    EXPECT_EQ(TRV_SystemMonitor::ParseBlockStat("1 2 3", &reading), 0);
    // A refused text must not set its flag either, or a later step would take the empty numbers
    // for a reading.
    EXPECT_EQ(reading.HasCpu + reading.HasMemory + reading.HasDisk, 0);
}

// The history keeps the last 60 samples: the n-th at n mod 60.
TEST(TRV_SystemMonitor, ACounterKeepsItsLastSixtySamples)
{
    TRV_SystemMonitorCounter counter(TRV_SYSMON_DISK_IOPS);
    // An empty counter answers 0.0 in one form; the pointer form returns 0, which tells "no
    // sample" from a sample of zero.
    EXPECT_EQ(counter.GetLastValue(), 0.0);
    const tagTRV_SYSTEM_COUNTER_VALUE* last = nullptr;
    EXPECT_EQ(counter.GetLastValue(&last), 0);
    EXPECT_EQ(counter.GetNormalizedMaxValue(), 100.0);
    // Sample 10 is an outlier of 500 that stays within the history; the others equal their own
    // number, so a slot's value tells which sample it holds.
    for (int i = 0; i < 65; ++i)
        counter.AddValue(i == 10 ? 500.0 : i, static_cast<uint64_t>(i));
    EXPECT_EQ(counter.GetValueCount(), 60u);
    EXPECT_EQ(counter.GetTotalValues(), 65u);
    // 64 mod 60 is slot 4. Samples 60 to 64 have overwritten slots 0 to 4, while slot 5 still
    // holds sample 5.
    EXPECT_EQ(counter.GetValue(64 % 60)->Value, 64.0);
    EXPECT_EQ(counter.GetValue(0)->Value, 60.0);
    EXPECT_EQ(counter.GetValue(5)->Value, 5.0);
    ASSERT_EQ(counter.GetLastValue(&last), 1);
    EXPECT_EQ(last->Value, 64.0);
    EXPECT_EQ(counter.GetMaxValue(), 500.0);
    // Sample 0 has been overwritten and the smallest one still held is 5, so the minimum does not
    // follow the kept history.
    EXPECT_EQ(counter.GetMinValue(), 0.0);
    EXPECT_EQ(counter.GetNormalizedMaxValue(), 500.0);
    // A fixed maximum takes precedence over the measured 500, so larger samples no longer stretch
    // the scale.
    counter.SetFixedMaxValue(100.0);
    EXPECT_EQ(counter.GetNormalizedMaxValue(), 100.0);
    EXPECT_STREQ(counter.GetName(), "Disk IOPS");
    EXPECT_STREQ(counter.GetIconName(), ":/images/disk_iops_16px.png");
    EXPECT_STREQ(TRV_SystemMonitorCounter::GetName(0x100000), "INV");
    EXPECT_STREQ(TRV_SystemMonitorCounter::GetIconName(0x100000), ":/images/ram_disk_16px.png");
}

// On this machine: samples arrive while it runs, and it stops when told.
TEST(TRV_SystemMonitor, SamplesThisMachineUntilStopped)
{
    TempDir dir;
    TRV_SystemMonitor monitor;
    monitor.SetInterval(20);
    uint32_t error = 0;
    // A path that does not exist is refused with an error code, and the same monitor can still be
    // started afterwards.
    EXPECT_EQ(monitor.StartProcess(0, (dir.Path() + "/missing").c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    ASSERT_EQ(monitor.StartProcess(0, dir.Path().c_str(), &error), 1) << error;
    EXPECT_EQ(monitor.GetReport()->GetRepStatus(), 4u);
    // Two samples are needed because the first gives no CPU share; the limit keeps a sampler that
    // delivers nothing from hanging the test.
    ASSERT_EQ(monitor.WaitForSamples(2, 5000), 1);
    {
        TRV_SystemMonitorReport* report = monitor.GetReport();
        // Samples may still arrive while the values are read. The braces release the lock before
        // StopProcess, so the sampler is not kept waiting for it while it is told to stop.
        std::lock_guard<std::mutex> lock(report->GetLock());
        EXPECT_GE(report->GetCpuUsage()->GetTotalValues(), 1u);
        EXPECT_GT(report->GetFreeMemory()->GetLastValue(), 0.0);
        EXPECT_GT(report->GetCounter(TRV_SYSMON_TOTAL_DISK_SPACE)->GetLastValue(), 0.0);
        EXPECT_LE(report->GetCpuUsage()->GetLastValue(), 100.0);
    }
    EXPECT_EQ(monitor.StopProcess(), 1);
    EXPECT_EQ(monitor.GetProcessStatus(), 1u);
    // The report's status goes from 4 while running to 1 once stopped, in step with the process
    // status.
    EXPECT_EQ(monitor.GetReport()->GetRepStatus(), 1u);
}

}  // namespace
