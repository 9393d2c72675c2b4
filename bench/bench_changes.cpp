// Change detection and the top-100 lists over two stored disk space
// reports: loads both native report files, compares them with every kind of
// change asked for, and builds the top 100 directories and files of the
// second one, each step timed, with the peak memory. bench/run_changes.sh
// runs it beside the same answers from du listings.
//
//   bench_changes FIRST.qrp SECOND.qrp [--out DIR]
//
// With --out: DIR/changes.txt (one "type<TAB>path" line per change),
// DIR/top_files.txt and DIR/top_dirs.txt ("size<TAB>path", largest first).
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "BenchMemory.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "reportdocs/TRV_SizeChangeManager.h"
#include "reportdocs/TRV_SizeChangeReport.h"
#include "reportdocs/TRV_SizeDirList.h"
#include "reportdocs/TRV_SizeFileList.h"
#include "size/TRV_SizeReport.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s FIRST.qrp SECOND.qrp [--out DIR]\n", argv[0]);
        return 2;
    }
    std::string out;
    for (int i = 3; i + 1 < argc; i += 2)
        if (!strcmp(argv[i], "--out"))
            out = argv[i + 1];
    TRV_HbkConfig product(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&product, &params);
    TRV_SizeReport first(&product, &user, &params);
    TRV_SizeReport second(&product, &user, &params);
    uint32_t error = 0;
    const auto start = Clock::now();
    if (!first.Load(argv[1], 1, nullptr, &error) || !second.Load(argv[2], 1, nullptr, &error)) {
        fprintf(stderr, "cannot load the reports (error %" PRIu32 ")\n", error);
        return 1;
    }
    const auto loaded = Clock::now();
    TRV_SizeChangeReport changes(&product, &user, &params);
    changes.SetChangeFlags(TRV_SIZE_CHANGE_FLAGS_ALL);
    changes.SetMaxChanges(0xFFFFFFFF);
    TRV_SizeChangeManager manager(&product, &user, &params, nullptr);
    if (!manager.DoCompare(&first, &second, &changes, nullptr, &error)) {
        fprintf(stderr, "comparison failed (error %" PRIu32 ")\n", error);
        return 1;
    }
    const auto compared = Clock::now();
    TRV_SizeDirList dirs(&product, &user, &params);
    dirs.DoProcessReport(&second, nullptr);
    const auto dirsDone = Clock::now();
    TRV_SizeFileList files(&product, &user, &params);
    files.DoProcessReport(&second, nullptr, 0, nullptr);
    const auto filesDone = Clock::now();
    printf("bench_changes: %" PRIu32 " + %" PRIu32 " files, %" PRIu32 " changes; load %.3f s, compare %.3f s, "
           "top dirs %.3f s, top files %.3f s; peak RSS %ld kB\n",
           first.GetTotalFiles(), second.GetTotalFiles(), changes.GetChangeCount(), Seconds(start, loaded),
           Seconds(loaded, compared), Seconds(compared, dirsDone), Seconds(dirsDone, filesDone), PeakRssKb());
    if (!out.empty()) {
        FILE* list = fopen((out + "/changes.txt").c_str(), "w");
        for (auto* node = changes.GetChangeList()->GetHead(); list && node; node = node->m_Next)
            fprintf(list, "%" PRIu32 "\t%s\n", node->m_Item->GetChangeType(),
                    node->m_Item->GetName() ? node->m_Item->GetName() : "");
        if (list)
            fclose(list);
        list = fopen((out + "/top_files.txt").c_str(), "w");
        for (auto* node = files.GetFileList()->GetTail(); list && node; node = node->m_Prev)
            fprintf(list, "%" PRIu64 "\t%s\n", node->m_Item->Size, node->m_Item->Path);
        if (list)
            fclose(list);
        list = fopen((out + "/top_dirs.txt").c_str(), "w");
        for (auto* node = dirs.GetDirList()->GetTail(); list && node; node = node->m_Prev)
            fprintf(list, "%" PRIu64 "\t%s\n", node->m_Item->Space, node->m_Item->Path);
        if (list)
            fclose(list);
    }
    return 0;
}
