// Content search and hashing speed on one thread over a large text file:
// the byte-pattern search of the content rules (exact and ignoring case),
// fed in 1 MiB blocks with the tail of each block carried into the next as
// the rules do, and the file hasher for each signature type. The file is
// HBK_BENCH_FILE (bench/run_content.sh makes it and compares the figures
// with grep and openssl); "bench_content --generate PATH [MiB]" writes one.
// Counters: bytes per second and, for the searches, the hits found.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest/TRV_FileSig.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileTask.h"
#include "text/TRV_PatternSearch.h"

namespace {

const char* const kNeedle = "needle-7391";
const char* const kNeedleUpper = "NEEDLE-7391";
constexpr size_t kBlock = 1024 * 1024;

const char* BenchFile()
{
    const char* path = getenv("HBK_BENCH_FILE");
    return path && *path ? path : nullptr;
}

// Text lines of words, with the needle on one line in about every MiB.
int Generate(const char* path, uint64_t mebibytes)
{
    static const char* const kWords[] = {
        "the",     "file",    "report",  "data",     "archive", "server",  "backup", "invoice", "total", "amount",
        "project", "meeting", "summary", "customer", "order",   "invoice", "due",    "payment", "alpha", "beta",
        "gamma",   "delta",   "review",  "draft",    "final",   "update",  "note",   "release", "build", "version",
        "error",   "warning", "info",    "debug",    "needle",  "needles", "7391",   "2024",    "q3",    "north"};
    FILE* out = fopen(path, "wb");
    if (!out)
        return 1;
    std::mt19937_64 random(20240501);
    const uint64_t target = mebibytes * 1024 * 1024;
    uint64_t written = 0;
    uint64_t nextNeedle = 512 * 1024;
    std::string line;
    while (written < target) {
        line.clear();
        while (line.size() < 40 + random() % 60) {
            if (!line.empty())
                line.push_back(' ');
            line += kWords[random() % (sizeof(kWords) / sizeof(kWords[0]))];
        }
        if (written >= nextNeedle) {
            line += " ";
            line += kNeedle;
            nextNeedle += kBlock;
        }
        line.push_back('\n');
        if (fwrite(line.data(), 1, line.size(), out) != line.size()) {
            fclose(out);
            return 1;
        }
        written += line.size();
    }
    return fclose(out) == 0 ? 0 : 1;
}

// Reads the file in blocks and counts the needle's occurrences, carrying
// the last (needle length - 1) bytes of each block into the next.
void Search(benchmark::State& state, const char* needle, bool noCase)
{
    const char* path = BenchFile();
    if (!path) {
        state.SkipWithError("HBK_BENCH_FILE is not set");
        return;
    }
    const size_t length = strlen(needle);
    std::vector<char> window(kBlock + length);
    uint64_t bytes = 0;
    uint64_t hits = 0;
    for (auto _ : state) {
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open HBK_BENCH_FILE");
            return;
        }
        size_t carried = 0;
        hits = 0;
        for (;;) {
            ssize_t got = read(fd, window.data() + carried, kBlock);
            if (got <= 0)
                break;
            bytes += static_cast<uint64_t>(got);
            const size_t total = carried + static_cast<size_t>(got);
            size_t from = 0;
            size_t at = 0;
            while (noCase ? TRV_FindPatternNC(window.data() + from, total - from, needle, length, &at)
                          : TRV_FindPattern(window.data() + from, total - from, needle, length, &at)) {
                if (from + at + length > carried)
                    ++hits;
                from += at + length;
            }
            carried = total < length - 1 ? total : length - 1;
            memmove(window.data(), window.data() + total - carried, carried);
        }
        close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["hits"] = static_cast<double>(hits);
}

void BM_FindPattern(benchmark::State& state)
{
    Search(state, kNeedle, false);
}

void BM_FindPatternNC(benchmark::State& state)
{
    Search(state, kNeedleUpper, true);
}

// The file hasher over the whole file; the argument is the signature type.
void BM_FileSig(benchmark::State& state)
{
    const char* path = BenchFile();
    if (!path) {
        state.SkipWithError("HBK_BENCH_FILE is not set");
        return;
    }
    const uint32_t type = static_cast<uint32_t>(state.range(0));
    TRV_FileTask task;
    task.SetFullName(path);
    TRV_FileSig hasher(nullptr);
    uint64_t bytes = 0;
    for (auto _ : state) {
        uint32_t error = 0;
        if (!hasher.CalcSignature(type, &task, &error)) {
            state.SkipWithError("the file could not be hashed");
            return;
        }
        uint64_t size = 0;
        TRV_File file;
        if (file.Open(path, TRV_FILE_OPEN_READ, &error))
            file.GetFileSize(&size, &error);
        bytes += size;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.SetLabel(TRV_GetSignatureName(type));
}

}  // namespace

BENCHMARK(BM_FindPattern)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FindPatternNC)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FileSig)
    ->Arg(TRV_SIG_MD5)
    ->Arg(TRV_SIG_SHA1)
    ->Arg(TRV_SIG_SHA256)
    ->Arg(TRV_SIG_SHA512)
    ->Arg(TRV_SIG_BLAKE2S)
    ->Arg(TRV_SIG_BLAKE2B)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "--generate") == 0)
        return Generate(argv[2], argc >= 4 ? strtoull(argv[3], nullptr, 10) : 256);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
