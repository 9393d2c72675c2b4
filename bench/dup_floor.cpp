// The floor a duplicate search is measured against: every candidate file
// (one whose size another file shares) read once and hashed with SHA-256
// through the file hasher, on T threads taking files from one shared list.
// Prints files, bytes, wall and processor seconds.
//
//   dup_floor THREADS LISTFILE      (LISTFILE: one path per line)
#include "BenchCpu.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileTask.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dup_floor THREADS LISTFILE\n");
        return 2;
    }
    const int threads = std::max(1, std::atoi(argv[1]));
    std::vector<std::string> files;
    std::ifstream list(argv[2]);
    for (std::string line; std::getline(list, line);) {
        if (!line.empty())
            files.push_back(line);
    }
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> bytes{0};
    std::atomic<int> failed{0};
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            TRV_FileSig hasher(nullptr);
            TRV_FileTask task;
            for (size_t i; (i = next.fetch_add(1)) < files.size();) {
                task.SetFullName(files[i].c_str());
                uint32_t error = 0;
                if (!hasher.CalcSHA256(&task, &error))
                    failed.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : pool)
        thread.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        bytes += static_cast<uint64_t>(in.tellg());
    }
    std::printf("%zu files %llu bytes %.4f s %.4f cpu %d failed\n", files.size(),
                static_cast<unsigned long long>(bytes.load()), wall, CpuSeconds() - cpuStart, failed.load());
    return failed.load() ? 1 : 0;
}
