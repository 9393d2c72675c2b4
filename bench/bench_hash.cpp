// Hashing speed of the file hasher: SHA-256 of every regular file directly
// in a directory (or of the files named), on one thread with one hasher, as
// a hashing engine's worker does. Prints files, bytes, wall and processor
// seconds and the microseconds per file.
//
//   bench_hash DIR|FILE...
#include "BenchCpu.h"
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileTask.h"

namespace {

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
                if (entry.is_regular_file())
                    files.push_back(entry.path().string());
            }
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: bench_hash DIR|FILE...\n");
        return 2;
    }
    TRV_FileSig hasher(nullptr);
    TRV_FileTask task;
    uint64_t bytes = 0;
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : files) {
        task.SetFullName(file.c_str());
        uint32_t error = 0;
        if (!hasher.CalcSHA256(&task, &error)) {
            std::fprintf(stderr, "cannot hash %s (%u)\n", file.c_str(), error);
            return 1;
        }
        bytes += std::filesystem::file_size(file);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuStart;
    std::printf("%zu files %llu bytes %.4f s %.4f cpu %.2f us/file\n", files.size(),
                static_cast<unsigned long long>(bytes), wall, cpu, wall * 1e6 / static_cast<double>(files.size()));
    return 0;
}
