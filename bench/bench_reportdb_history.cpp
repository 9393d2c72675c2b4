// One step of the report database history benchmark, timed from the
// program's own start of the step (its connection included) and printed as
// seconds:
//   bench_reportdb_history list CONNECTION      - what the client's report
//       database window does: connect, load every "reports" row
//   bench_reportdb_history save CONNECTION      - connect and store one small
//       disk space report (three files)
//   bench_reportdb_history backup DIRECTORY N   - write N distinct native
//       report files (a backup to restore; not timed)
//   bench_reportdb_history restore CONNECTION DIRECTORY - restore the backup
//       (every report file in); prints seconds and reports a second
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "fs/TRV_FileTask.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlReportList.h"
#include "reportstore/TRV_SqlReporter.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"

namespace {

// A small disk space report of three files, told apart by the index.
bool FillReport(TRV_SizeReport* report, uint32_t index)
{
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    for (uint32_t f = 0; f < 3; ++f) {
        const std::string name = "file" + std::to_string(f);
        const uint64_t time = 133500000000000000ull;
        task.Reset(TRV_FILE_TASK_SCAN);
        task.SetDirName("/data/d");
        task.SetFileName(name.c_str());
        task.SetFullName(("/data/d/" + name).c_str());
        task.SetSize(10000);
        task.SetSizeOnDisk(10000);
        task.SetAttributes(0x20);
        task.SetFileDate(time, time, time);
        task.SetUserName("root");
        task.SetDirUserName("root");
        task.SetDirAttributes(0x10);
        if (!report->AddFile(&operation, &task))
            return false;
    }
    char date[16];
    char time[16];
    snprintf(date, sizeof(date), "%04u/%02u/%02u", 2030 + index / 10000, 1 + index / 28 % 12, 1 + index % 28);
    snprintf(time, sizeof(time), "%02u:%02u:%02u", index / 3600 % 24, index / 60 % 60, index % 60);
    report->SetTotalFiles(report->GetSizeTree()->GetTotalFiles());
    report->SetTotalSpace(report->GetSizeTree()->GetTotalSpace());
    report->SetDate(date);
    report->SetTime(time);
    report->SetHostName(("host" + std::to_string(index % 30)).c_str());
    report->SetInputSignature("/data");
    report->SetInputDescription("/data");
    char gid[64];
    snprintf(gid, sizeof(gid), "%040u", index + 1);
    report->SetGlobalId(gid);
    return true;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Connect(TRV_SqlManager* sql, const char* connection)
{
    char error[4096] = {};
    if (sql->Connect(connection, "", "", error, sizeof(error)))
        return true;
    fprintf(stderr, "%s\n", error);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    TRV_ConfigObj params("Params", nullptr);
    params.AddField(TRV_SQL_PARAM_MAX_REPORTS, "-1", 0);
    const auto start = std::chrono::steady_clock::now();
    if (!strcmp(mode, "list") && argc == 3) {
        TRV_SqlManager sql(nullptr, nullptr, &params);
        TRV_SqlReportList list;
        if (!Connect(&sql, argv[2]) || !list.Load(&sql, TRV_SQL_ANY, TRV_SQL_ANY, 1))
            return 1;
        printf("%.3f %u\n", Since(start), list.Count());
        return 0;
    }
    if (!strcmp(mode, "save") && argc == 3) {
        TRV_SqlManager sql(nullptr, nullptr, &params);
        sql.SetMaxDatabaseReports(-1);
        TRV_SizeReport report(nullptr, nullptr, nullptr);
        // A report of its own every run: its global id from the clock and
        // a random number.
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const uint64_t stamp = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        char gid[64];
        snprintf(gid, sizeof(gid), "%024llx%08x", static_cast<unsigned long long>(stamp),
                 static_cast<unsigned>(std::random_device{}()));
        if (!Connect(&sql, argv[2]) || !FillReport(&report, 500000 + static_cast<uint32_t>(stamp % 100000)) ||
            !report.SetGlobalId(gid) || report.Save(&sql, nullptr) != 1)
            return 1;
        printf("%.3f\n", Since(start));
        return 0;
    }
    if (!strcmp(mode, "backup") && argc == 4) {
        const uint32_t count = static_cast<uint32_t>(atol(argv[3]));
        for (uint32_t i = 0; i < count; ++i) {
            TRV_SizeReport report(nullptr, nullptr, nullptr);
            const std::string file = std::string(argv[2]) + "/report" + std::to_string(i) + ".qrp";
            uint32_t error = 0;
            if (!FillReport(&report, i) || !report.Save(file.c_str(), nullptr, nullptr, &error)) {
                fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (!strcmp(mode, "restore") && argc == 4) {
        TRV_SqlManager sql(nullptr, nullptr, &params);
        sql.SetMaxDatabaseReports(-1);
        if (!Connect(&sql, argv[2]))
            return 1;
        TRV_SqlReporter reporter(nullptr, nullptr, &params, &sql);
        if (!reporter.RestoreDatabase(argv[3]))
            return 1;
        reporter.Wait(TRV_INFINITE);
        const bool ok = reporter.GetProcessStatus() == TRV_STATUS_COMPLETED;
        reporter.StopAll();
        TRV_SqlReportList list;
        if (!ok || !list.Load(&sql, TRV_SQL_ANY, TRV_SQL_ANY, 1))
            return 1;
        const double seconds = Since(start);
        printf("%.3f %.1f\n", seconds, list.Count() / seconds);
        return 0;
    }
    fprintf(stderr,
            "usage: bench_reportdb_history list|save CONNECTION\n"
            "       bench_reportdb_history backup DIRECTORY N\n"
            "       bench_reportdb_history restore CONNECTION DIRECTORY\n");
    return 2;
}
