// The report database analyses over many stored disk space reports:
// REPORTS reports of FILES files each (10 hosts, 10 inputs a host, the rest
// of the reports a series over time), stored through TRV_SizeReport into
// the database, then the report list, a host analysis, a users analysis,
// the history charts and the top directories, each timed (milliseconds,
// best of three, wall and processor time: the processor figure stays
// meaningful on a loaded machine).
//
//   bench_reportdb CONNECTION REPORTS FILES
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "BenchCpu.h"
#include "fs/TRV_FileTask.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlDirList.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// Everything in a report follows from its index, so index 347 gives the same report in any run
// with the same files count. The result is false when a file is refused or when the save returns
// anything but 1.
bool StoreReport(TRV_SqlManager* sql, uint32_t index, uint32_t files)
{
    // The index is split by its digits: 347 gives host 7, input 4, round 3. Indexes 100 apart
    // share host and input and form one series over time.
    const uint32_t host = index % 10;
    const uint32_t input = (index / 10) % 10;
    const uint32_t round = index / 100;
    TRV_SizeReport report(nullptr, nullptr, nullptr);
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    report.GetUserList()->AddUser("Unknown", nullptr);
    const std::string top = "/data/in" + std::to_string(input);
    const char* owners[] = {"alice", "bob", "carol", "dave", "erin"};
    for (uint32_t f = 0; f < files; ++f) {
        // Files spread over at most 100 directories: file 57 goes to d7/s5, and from file 100 on
        // the directories repeat while the file number keeps names distinct.
        const std::string dir = top + "/d" + std::to_string(f % 10) + "/s" + std::to_string((f / 10) % 10);
        const std::string name = "file" + std::to_string(f);
        const uint64_t time = 133500000000000000ull;
        // One task object serves every file, so it is reset before the next file's values go in.
        task.Reset(TRV_FILE_TASK_SCAN);
        task.SetDirName(dir.c_str());
        task.SetFileName(name.c_str());
        task.SetFullName((dir + "/" + name).c_str());
        // Sizes run from 1000 to 100999 and shift with the report: file 2 of report 3 gets 1000 +
        // 15931 = 16931.
        task.SetSize(1000 + (f * 7919 + index * 31) % 100000);
        task.SetSizeOnDisk(task.GetSize());
        task.SetAttributes(0x20);
        task.SetFileDate(time, time, time);
        // As 10 is a multiple of 5, all files under one d directory have the same owner: those in
        // d7 belong to carol. The directory owner set below therefore never conflicts between
        // files.
        task.SetUserName(owners[f % 5]);
        task.SetDirUserName(owners[f % 5]);
        task.SetDirAttributes(0x10);
        if (!report.AddFile(&operation, &task))
            return false;
    }
    char date[16];
    char time[16];
    // Days stop at 28 so that the date exists in every month: round 30 becomes 2024/02/03. Dates
    // repeat from round 336.
    snprintf(date, sizeof(date), "2024/%02u/%02u", 1 + round / 28 % 12, 1 + round % 28);
    // Host as the hour and input as the minute keep the 100 reports of a round apart in time.
    snprintf(time, sizeof(time), "%02u:%02u:00", host, input);
    // The totals come from the size tree, so they can be set only after the loop has added the
    // files.
    report.SetTotalFiles(report.GetSizeTree()->GetTotalFiles());
    report.SetTotalSpace(report.GetSizeTree()->GetTotalSpace());
    report.SetDate(date);
    report.SetTime(time);
    report.SetHostName(("host" + std::to_string(host)).c_str());
    report.SetInputSignature(("sig" + std::to_string(input)).c_str());
    report.SetInputDescription(top.c_str());
    report.SetLabel("nightly");
    return report.Save(sql, nullptr) == 1;
}

// Prints "<name> <wall> ms (cpu <processor> ms)", the best of three runs of each.
void PrintBest(const char* name, const std::function<bool()>& run)
{
    double best = 1e18;
    double bestCpu = 1e18;
    for (int i = 0; i < 3; ++i) {
        const double cpu = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        // One failed run drops the whole measurement, including times already taken.
        if (!run()) {
            printf("  %-18s failed\n", name);
            return;
        }
        // The two minimums are kept separately and may come from different runs.
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        bestCpu = std::min(bestCpu, (CpuSeconds() - cpu) * 1000.0);
    }
    printf("  %-18s %8.1f ms (cpu %6.1f ms)\n", name, best, bestCpu);
}

// The analysis is started while the argument is evaluated, so started holds the outcome of that
// call and 0 means there is nothing to wait for. The status is read before StopAll, which ends
// each run before the analyzer is used again.
bool RunAnalyzer(TRV_SqlAnalyzer* analyzer, int started)
{
    if (!started)
        return false;
    analyzer->Wait(TRV_INFINITE);
    const bool ok = analyzer->GetProcessStatus() == TRV_STATUS_COMPLETED;
    analyzer->StopAll();
    return ok;
}

}  // namespace

// Returns 2 for wrong arguments and 1 when connecting, loading or storing fails. A failed analysis
// only prints its line, and the result is still 0.
int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: bench_reportdb CONNECTION REPORTS FILES\n");
        return 2;
    }
    const uint32_t reports = static_cast<uint32_t>(atol(argv[2]));
    const uint32_t files = static_cast<uint32_t>(atol(argv[3]));
    TRV_ConfigObj params("Params", nullptr);
    TRV_SqlManager sql(nullptr, nullptr, &params);
    sql.SetMaxDatabaseReports(-1);
    char error[4096] = {};
    if (!sql.Connect(argv[1], "", "", error, sizeof(error))) {
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    TRV_SqlReportList existing;
    if (!existing.Load(&sql, TRV_SQL_ANY, TRV_SQL_ANY, 0))
        return 1;
    const auto storeStart = std::chrono::steady_clock::now();
    // The number of reports already present is the next index, so a database holding 300 is filled
    // with 300 to 999 when 1000 are asked for, and one with enough gets none.
    for (uint32_t i = existing.Count(); i < reports; ++i) {
        if (!StoreReport(&sql, i, files)) {
            fprintf(stderr, "cannot store report %u\n", i);
            return 1;
        }
    }
    const double storeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - storeStart).count();
    // The counts are the arguments as given, while the seconds cover only reports added in this
    // run.
    printf("%s: %u reports of %u files (stored in %.1f s)\n", sql.GetDbmsName(), reports, files, storeSeconds);

    TRV_SqlAnalyzer analyzer(nullptr, nullptr, nullptr, &sql);
    uint32_t rows = 0;
    PrintBest("report list", [&] {
        TRV_SqlReportList list;
        const bool ok = list.Load(&sql, TRV_REPORT_TYPE_DISK_SPACE, TRV_SQL_ANY, 0) == 1;
        rows = list.Count();
        return ok;
    });
    PrintBest("host analysis", [&] { return RunAnalyzer(&analyzer, analyzer.AnalyzeHosts(TRV_REPORT_TYPE_DISK_SPACE)); });
    PrintBest("users analysis", [&] { return RunAnalyzer(&analyzer, analyzer.AnalyzeUsers(TRV_REPORT_TYPE_DISK_SPACE)); });
    uint32_t charts = 0;
    PrintBest("history charts", [&] {
        const bool ok = RunAnalyzer(&analyzer, analyzer.BuildHistoryCharts(TRV_REPORT_TYPE_DISK_SPACE));
        charts = analyzer.GetHistoryCharts()->Count();
        return ok;
    });
    uint32_t top = 0;
    // The directory list is built inside the timed run, so its cost is part of the figure, and top
    // stays 0 if the first run fails.
    PrintBest("top directories", [&] {
        if (!RunAnalyzer(&analyzer, analyzer.AnalyzeDirectories()))
            return false;
        TRV_SqlReportListEx* list = nullptr;
        if (!analyzer.GetOpList()->GetHeadItem(&list))
            return false;
        TRV_SqlDirList dirs;
        dirs.ProcessReportList(list->GetSizeReports());
        top = dirs.Count();
        return true;
    });
    printf("  (%u rows, %u history charts, %u top directories)\n", rows, charts, top);
    return 0;
}
