// The report writers of the change monitor, the integrity monitor's
// neighbour the hash signatures report and the synchronization plan under
// volume (run_exports.sh):
//
//   bench_exports monitor CHANGES OUT_DIR   a change monitor report of
//       CHANGES changes (names with a comma, quotes, '<' and '&' among
//       them) written in every detailed format and as the summary;
//       prints "<format> <seconds> <bytes>" per file
//   bench_exports hash TREE OUT_FILE         the hash signatures of every
//       file below TREE (SHA-256) and their sorted "Test" list; prints
//       "hash <seconds>" and "test <seconds> <bytes>"
//   bench_exports sync SOURCE DEST OUT_DIR   the plan of a synchronization
//       (a preview scan) and its CSV, text and HTML files; prints
//       "plan <seconds>" and "<format> <seconds> <bytes>" per file
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "integrity/TRV_HashManager.h"
#include "integrity/export/TRV_HashReporter.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonReporter.h"
#include "settings/TRV_HashOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/export/TRV_SyncExporter.h"
#include "text/TRV_Time.h"

namespace {

using Clock = std::chrono::steady_clock;

// The end time is read inside the call, so whatever ran between taking start and the call is
// counted, including stopping an engine.
double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Uses the error_code overload, which reports a missing or unreadable file through error instead
// of throwing; such a file is printed as 0 bytes. The return type has to stay uintmax_t, since
// Timed prints it with %ju.
uintmax_t SizeOf(const std::string& path)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The members are built in the order they are declared and destroyed in reverse. User is given the
// addresses of Product and Params, so it must stay last: that way both exist before it is built
// and outlive it.
struct Configs {
    Configs() : Product(23), Params("Params", nullptr), User(&Product, &Params) {}
    TRV_HbkConfig Product;
    TRV_ConfigObj Params;
    TRV_HbkConfigUser User;
};

// Runs one export and prints its figures. Args are whatever the reporter's StartExport takes
// between the report and the path: format and mode for the monitor, format alone for the
// synchronization plan. Returns 1 on success and 0 on failure, the reverse of the exit codes
// returned by its callers.
template <class Reporter, class Report, class... Args>
int Timed(const char* label, const std::string& path, Reporter& reporter, Report* report, Args... args)
{
    const Clock::time_point start = Clock::now();
    // WaitDone is called only if the export started. Waiting here also keeps the path alive for
    // the whole export, because callers pass a temporary string that lasts until Timed returns.
    if (!reporter.StartExport(report, args..., path.c_str()) || reporter.WaitDone() != TRV_HBK_REPORTER_DONE) {
        fprintf(stderr, "%s: export failed\n", label);
        return 0;
    }
    printf("%s %.3f %ju\n", label, Seconds(start), SizeOf(path));
    return 1;
}

int Monitor(uint32_t changes, const std::string& out)
{
    Configs configs;
    TRV_MonReport report(&configs.Product, &configs.User, &configs.Params);
    report.SetReportTitle("Disk Change Monitor Benchmark");
    const uint64_t base = TRV_GetAbsTime();
    const char* owners[] = {"alice", "bob, <admin>", "carol"};
    for (uint32_t i = 0; i < changes; ++i) {
        char dir[64];
        char name[96];
        snprintf(dir, sizeof(dir), "/srv/data/d%03u", i % 500);
        // Every seventh name, starting with i = 0, holds the characters that CSV, HTML and XML
        // must quote or escape. For i = 7 the change is in /srv/data/d007, is named a, "b" <c> &
        // d_7.txt and gets the owner "bob, <admin>". The number in the name keeps names distinct
        // when the 500 directories repeat.
        snprintf(name, sizeof(name), i % 7 ? "file_%u.dat" : "a, \"b\" <c> & d_%u.txt", i);
        // The ull suffix makes the product 64-bit; in 32 bits it would wrap from i = 430, where it
        // reaches 4,300,000,000.
        if (!report.AddChange(dir, name, owners[i % 3], i % 5, 0x20, 1000u + i, base + i * 10000000ull, nullptr)) {
            fprintf(stderr, "cannot add change %u\n", i);
            return 1;
        }
    }
    // The total and the results are set once, after the last change is added and before the first
    // export reads the report.
    report.SetTotalChanges(changes);
    report.UpdateResults();
    // A member may share the struct's name only while the struct declares no constructor, so this
    // has to stay a plain aggregate.
    struct Format {
        const char* Label;
        uint32_t Format;
        uint32_t Mode;
        const char* File;
    } formats[] = {{"csv", TRV_REPORT_FORMAT_CSV, TRV_MON_MODE_DETAILED, "m.csv"},
                   {"text", TRV_REPORT_FORMAT_TEXT, TRV_MON_MODE_DETAILED, "m.txt"},
                   {"html", TRV_REPORT_FORMAT_HTML, TRV_MON_MODE_DETAILED, "m.html"},
                   {"xml", TRV_REPORT_FORMAT_XML, TRV_MON_MODE_DETAILED, "m.xml"},
                   {"xlsx", TRV_REPORT_FORMAT_XLSX, TRV_MON_MODE_DETAILED, "m.xlsx"},
                   {"pdf", TRV_REPORT_FORMAT_PDF, TRV_MON_MODE_DETAILED, "m.pdf"},
                   {"summary-html", TRV_REPORT_FORMAT_HTML, TRV_MON_MODE_SUMMARY, "s.html"},
                   {"summary-xlsx", TRV_REPORT_FORMAT_XLSX, TRV_MON_MODE_SUMMARY, "s.xlsx"}};
    // Each file gets a new reporter over the same report, so no reporter state passes from one
    // format to the next. The first failure ends the run with exit code 1.
    for (const Format& format : formats) {
        TRV_MonReporter reporter(&configs.Product, &configs.User, &configs.Params);
        reporter.SetMaxChange(TRV_INFINITE);
        if (!Timed(format.Label, out + "/" + format.File, reporter, &report, format.Format, format.Mode))
            return 1;
    }
    return 0;
}

int Hash(const std::string& tree, const std::string& out)
{
    Configs configs;
    TRV_HashOperation operation(&configs.User);
    operation.GetProcessOptions()->SetStreamCount(8);
    TRV_List<uint32_t> dirs;
    dirs.AddItemToTail(0u, tree.c_str());
    TRV_HashManager manager(&configs.Product, &configs.User, &configs.Params);
    Clock::time_point start = Clock::now();
    // StartProcess runs only if Init succeeded. The clock started just before, so the printed time
    // covers set-up, hashing and the stop.
    if (!manager.Init(&operation, TRV_EngineInputs{&dirs, nullptr, 0}) || !manager.StartProcess()) {
        fprintf(stderr, "hash: cannot start\n");
        return 1;
    }
    manager.Wait(TRV_INFINITE);
    manager.StopProcess(0);
    printf("hash %.3f\n", Seconds(start));
    TRV_HashReporter reporter(&configs.Product, &configs.User);
    // The report comes from the manager, which therefore has to live until the export is done.
    // Timed's 1 for success is turned into exit code 0.
    return Timed("test", out, reporter, manager.GetHashReport(), TRV_REPORT_FORMAT_HASH_TEST, 5u) ? 0 : 1;
}

// Both directories and the preview mode go into the operation before Init receives it; unlike
// Hash, no input list is passed.
int Sync(const std::string& source, const std::string& dest, const std::string& out)
{
    Configs configs;
    TRV_SyncOperation operation(&configs.User);
    operation.SetSourceDir(source.c_str());
    operation.SetDestDir(dest.c_str());
    operation.SetProcessMode(TRV_SYNC_PROCESS_PREVIEW);
    TRV_SyncManager manager(&configs.Product, &configs.User, &configs.Params);
    Clock::time_point start = Clock::now();
    if (!manager.Init(&operation, "bench", 1) || !manager.StartProcess()) {
        fprintf(stderr, "sync: cannot start\n");
        return 1;
    }
    manager.Wait(TRV_INFINITE);
    manager.StopProcess(0);
    printf("plan %.3f\n", Seconds(start));
    struct Format {
        const char* Label;
        uint32_t Format;
        const char* File;
    } formats[] = {{"csv", TRV_REPORT_FORMAT_CSV, "p.csv"},
                   {"text", TRV_REPORT_FORMAT_TEXT, "p.txt"},
                   {"html", TRV_REPORT_FORMAT_HTML, "p.html"}};
    // The scan runs once, and the three exporters write the same plan, so their times leave the
    // scan out.
    for (const Format& format : formats) {
        TRV_SyncExporter exporter(&configs.Product, &configs.User);
        if (!Timed(format.Label, out + "/" + format.File, exporter, manager.GetSyncReport(), format.Format))
            return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without arguments the mode is empty, matches nothing and falls through to the usage text.
    const std::string mode = argc > 1 ? argv[1] : "";
    // The counts are exact and include the program name and the mode. A CHANGES value that is not
    // a number becomes 0 through strtoul, which exports an empty report.
    if (mode == "monitor" && argc == 4)
        return Monitor(static_cast<uint32_t>(strtoul(argv[2], nullptr, 10)), argv[3]);
    if (mode == "hash" && argc == 4)
        return Hash(argv[2], argv[3]);
    if (mode == "sync" && argc == 5)
        return Sync(argv[2], argv[3], argv[4]);
    fprintf(stderr,
            "usage: bench_exports monitor CHANGES OUT_DIR | hash TREE OUT_FILE | sync SOURCE DEST OUT_DIR\n");
    return 2;
}
