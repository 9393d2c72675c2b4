// The floor a directory scan is measured against: a walker that lists
// directories with getdents64 and reads each entry with statx (what the
// scanner must do at least per file), with N threads sharing one stack of
// directories. Prints files, bytes and seconds.
//
//   scan_floor DIR [THREADS]
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Mirrors the record that getdents64 writes into the buffer. Name runs to a NUL and its length
// differs per entry, so the next record is found by Reclen and not by sizeof.
struct LinuxDirent64 {
    uint64_t Ino;
    int64_t Off;
    unsigned short Reclen;
    unsigned char Type;
    char Name[];
};

std::mutex g_Lock;
std::condition_variable g_Work;
std::vector<std::string> g_Stack;
// Workers now listing a directory without holding g_Lock. An empty stack alone doesn't end the
// scan, since one of these may still push subdirectories. Guarded by g_Lock, as g_Stack is.
int g_Busy = 0;
std::atomic<uint64_t> g_Files{0};
std::atomic<uint64_t> g_Bytes{0};

void ListDirectory(const std::string& path, std::vector<std::string>* found, uint64_t* files, uint64_t* bytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Entries are read in place through a struct with 64-bit fields, hence the 8-byte alignment.
    alignas(8) char buffer[64 * 1024];
    for (;;) {
        long n = syscall(SYS_getdents64, fd, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        for (long offset = 0; offset < n;) {
            auto* entry = reinterpret_cast<LinuxDirent64*>(buffer + offset);
            offset += entry->Reclen;
            const char* name = entry->Name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct statx info {};
            // A symbolic link isn't followed: it counts as a file with its own size, and a link to
            // a parent can't send the walk in circles.
            if (statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE | STATX_MTIME, &info) != 0)
                continue;
            if (S_ISDIR(info.stx_mode)) {
                found->push_back(path + "/" + name);
            } else {
                ++*files;
                *bytes += info.stx_size;
            }
        }
    }
    close(fd);
}

void Worker()
{
    uint64_t files = 0;
    uint64_t bytes = 0;
    std::vector<std::string> found;
    std::unique_lock<std::mutex> lock(g_Lock);
    for (;;) {
        g_Work.wait(lock, [] { return !g_Stack.empty() || g_Busy == 0; });
        if (g_Stack.empty())
            break;
        std::string path = std::move(g_Stack.back());
        g_Stack.pop_back();
        ++g_Busy;
        lock.unlock();
        found.clear();
        ListDirectory(path, &found, &files, &bytes);
        lock.lock();
        // The count drops and the new directories go up under one hold of the lock. Were it
        // released in between, another worker could see an empty stack with nobody busy and quit
        // early.
        --g_Busy;
        for (std::string& d : found)
            g_Stack.push_back(std::move(d));
        // Moving the strings out leaves found's length as it was, so empty() still tells whether
        // this pass added work. With no work and nobody busy, the waiters are woken to finish.
        if (!found.empty() || g_Busy == 0)
            g_Work.notify_all();
    }
    lock.unlock();
    g_Work.notify_all();
    g_Files += files;
    g_Bytes += bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scan_floor DIR [THREADS]\n");
        return 2;
    }
    const int threads = argc > 2 ? std::max(1, atoi(argv[2])) : 1;
    const auto start = std::chrono::steady_clock::now();
    g_Stack.push_back(argv[1]);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(Worker);
    for (std::thread& t : pool)
        t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu files %llu bytes %.4f s\n", static_cast<unsigned long long>(g_Files.load()),
                static_cast<unsigned long long>(g_Bytes.load()), seconds);
    return 0;
}
