// Rule-list evaluation speed: a 10-rule filter over 1,000,000 file tasks on
// one thread, as an engine's worker evaluates them. The tasks come from a
// reused pool (engines do the same); filling the pool is not timed.
// Counters: evaluations per second, matches, and heap allocations made
// during the timed evaluations (operator new is counted).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fs/TRV_FileTask.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

std::atomic<uint64_t> g_Allocations{0};
bool g_Counting = false;

}  // namespace

void* operator new(std::size_t size)
{
    if (g_Counting)
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The counted operator new takes its memory from malloc, so free is the
// matching release here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr uint64_t kFiles = 1000000;
const uint64_t g_Now = TRV_GetAbsTime();
constexpr uint32_t kPool = 32;

// Ten rules: names, paths, an extension list, size, a modification date, a
// modification age and depth, the usual shape of an exclusion filter, with
// a nested list that keeps pictures, documents and reports.
const char* const kPlainRules =
    "<rules logic='AND'>"
    "<extension op='NE'>tmp bak swp old log part</extension>"
    "<name op='NB'>~</name>"
    "<path op='NC'>/cache</path>"
    "<fullname op='NC'>/.git/</fullname>"
    "<dirname op='NE'>node_modules</dirname>"
    "<size op='LT'>MBytes(100)</size>"
    "<mdate op='GE'>2012-01-01</mdate>"
    "<mtime op='GT'>Hours(1)</mtime>"
    "<depth op='LE'>24</depth>"
    "<rules logic='OR'><extension>jpg png pdf doc txt csv</extension><name op='WILDCARD'>*report*</name></rules>"
    "</rules>";

// The same with a regular expression in place of the wildcard.
const char* const kRegexRules =
    "<rules logic='AND'>"
    "<extension op='NE'>tmp bak swp old log part</extension>"
    "<name op='NB'>~</name>"
    "<path op='NC'>/cache</path>"
    "<fullname op='NC'>/.git/</fullname>"
    "<dirname op='NE'>node_modules</dirname>"
    "<size op='LT'>MBytes(100)</size>"
    "<mdate op='GE'>2012-01-01</mdate>"
    "<mtime op='GT'>Hours(1)</mtime>"
    "<depth op='LE'>24</depth>"
    "<rules logic='OR'><extension>jpg png pdf doc txt csv</extension>"
    "<name op='REGEX'>^(report|summary)_[0-9]{4}</name></rules>"
    "</rules>";

std::unique_ptr<TRV_SearchRuleList> BuildList(const char* xml)
{
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile file;
    if (!parser.LoadXmlText(xml, &file) || !file.GetHead())
        return nullptr;
    TRV_SearchRuleFactory factory(nullptr, 1);
    auto list = std::make_unique<TRV_SearchRuleList>();
    if (!list->ImportXml(file.GetHead()->m_Item, &factory) || list->GetRuleCount() != 10 ||
        !list->Init(nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    return list;
}

// The file of index i: varied directories, depths, names and extensions.
void FillTask(TRV_FileTask* task, uint64_t i)
{
    static const char* const kDirs[] = {"/srv/data/projects/alpha/docs", "/home/user/photos/2023",
                                        "/home/user/.cache/thumbnails", "/srv/data/repo/.git/objects/ab",
                                        "/var/www/html/node_modules/lib", "/mnt/archive/finance/reports/q3"};
    static const char* const kStems[] = {"report_", "IMG_", "summary_", "notes-", "data", "~backup_"};
    static const char* const kExts[] = {".jpg", ".pdf", ".tmp", ".txt", ".log", "", ".csv", ".docx"};
    char name[128];
    snprintf(name, sizeof(name), "%s%04llu%s", kStems[i % 6], static_cast<unsigned long long>(i % 10000),
             kExts[(i / 7) % 8]);
    char full[512];
    const char* dir = kDirs[(i / 3) % 6];
    snprintf(full, sizeof(full), "%s/%s", dir, name);
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetFullName(full);
    task->SetDirName(dir);
    task->SetFileName(name);
    task->ExtractFileExtension();
    task->SetSize((i * 7919) % (200ull << 20));  // up to 200 MB
    // Modified between now and about 16 years ago.
    const uint64_t age = (i * 104729) % (16ull * 365 * 86400);
    const uint64_t modified = g_Now - age * TRV_ABS_TIME_TICKS_PER_SECOND;
    task->SetFileDate(modified, modified, modified);
}

void EvaluateFiles(benchmark::State& state, const char* xml)
{
    std::unique_ptr<TRV_SearchRuleList> list = BuildList(xml);
    if (!list) {
        state.SkipWithError("the rule list could not be built");
        return;
    }
    std::vector<std::unique_ptr<TRV_FileTask>> pool;
    for (uint32_t i = 0; i < kPool; ++i)
        pool.push_back(std::make_unique<TRV_FileTask>());
    tagTRV_SEARCH_RESULT result;
    uint64_t matches = 0;
    uint64_t allocations = 0;
    uint64_t evaluations = 0;
    for (auto _ : state) {
        std::chrono::duration<double> elapsed{0};
        for (uint64_t first = 0; first < kFiles; first += kPool) {
            const uint64_t count = std::min<uint64_t>(kPool, kFiles - first);
            for (uint64_t i = 0; i < count; ++i)
                FillTask(pool[i].get(), first + i);
            g_Allocations = 0;
            g_Counting = true;
            auto start = std::chrono::steady_clock::now();
            for (uint64_t i = 0; i < count; ++i) {
                list->DoProcess(pool[i].get(), nullptr, 0, &result);
                matches += result.State == TRV_SEARCH_STATE_MATCH;
            }
            elapsed += std::chrono::steady_clock::now() - start;
            g_Counting = false;
            allocations += g_Allocations;
            evaluations += count;
        }
        state.SetIterationTime(elapsed.count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(evaluations));
    state.counters["matched"] = benchmark::Counter(static_cast<double>(matches) / static_cast<double>(evaluations));
    state.counters["allocs_per_eval"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(evaluations));
}

void BM_RuleList10(benchmark::State& state)
{
    EvaluateFiles(state, kPlainRules);
}

void BM_RuleList10WithRegex(benchmark::State& state)
{
    EvaluateFiles(state, kRegexRules);
}

}  // namespace

BENCHMARK(BM_RuleList10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RuleList10WithRegex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
