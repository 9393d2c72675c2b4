// Test helpers of the scanner tests: an engine's side of the scanner (a
// pool of file tasks circulating through a free and a ready queue, run by
// the engine protocol with a time limit), a record of every task the
// scanner handed out, small tree builders, and a way to run a check as an
// unprivileged user when the tests run as root.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "libhbkl/LogTestSupport.h"
#include "scan/TRV_FileScanner.h"

// What the engine saw of one task.
struct ProducedTask {
    uint32_t Type = 0;
    uint32_t Status = 0;
    std::string FullName;
    std::string FileName;
    std::string DirName;
    std::string ScanRoot;
    std::string FileExt;
    std::string UserName;
    std::string DirUserName;
    uint32_t Attributes = 0;
    uint32_t DirAttributes = 0;
    uint64_t Size = 0;
    uint64_t SizeOnDisk = 0;
    tagTRV_FILE_DATE Date = {0, 0, 0};
    tagTRV_FILE_DATE DirDate = {0, 0, 0};
    int32_t Last = 0;
    int32_t Link = 0;
    int32_t Direct = 0;
    uint32_t ScanMode = 0;
};

// The engine's side: a fixed pool of file tasks, all in the free queue at
// first, and the ready queue, both of the pool's capacity.
class ScanEngine {
public:
    explicit ScanEngine(uint32_t poolSize = 64) : Free(poolSize), Ready(poolSize), m_PoolSize(poolSize)
    {
        for (uint32_t i = 0; i < poolSize; ++i) {
            m_Pool.push_back(std::make_unique<TRV_FileTask>());
            Free.PushItem(m_Pool.back().get());
        }
    }

    void Attach(TRV_FileScanner& scanner)
    {
        scanner.SetInputQueue(&Free);
        scanner.SetOutputQueue(&Ready);
    }

    static ProducedTask Record(const TRV_FileTask& task)
    {
        ProducedTask p;
        p.Type = task.GetTaskType();
        p.Status = task.GetStatus();
        p.FullName = task.GetFullName();
        p.FileName = task.GetFileName();
        p.DirName = task.GetDirName();
        p.ScanRoot = task.GetScanRoot();
        p.FileExt = task.GetFileExt();
        p.UserName = task.GetUserName();
        p.DirUserName = task.GetDirUserName();
        p.Attributes = task.GetAttributes();
        p.DirAttributes = task.GetDirAttributes();
        p.Size = task.GetSize();
        p.SizeOnDisk = task.GetSizeOnDisk();
        p.Date = *task.GetFileDate();
        p.DirDate = *task.GetDirDate();
        p.Last = task.IsLastFileInDirectory();
        p.Link = task.IsLinkFile();
        p.Direct = task.IsDirectScan();
        p.ScanMode = task.GetScanMode();
        return p;
    }

    // Starts the scanner and runs the engine protocol (Drain). Gives 0xFFFF
    // when the start failed.
    uint32_t Run(TRV_FileScanner& scanner, std::vector<ProducedTask>* produced,
                 std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        Attach(scanner);
        if (!scanner.StartProcess())
            return 0xFFFF;
        return Drain(scanner, produced, limit);
    }

    // The engine protocol on a started scanner: takes ready tasks in 100 ms
    // waits and gives them back while the scanner runs, ready tasks wait or
    // pool tasks are out; then StopAll. Gives the last status, or 0xDEAD
    // when the time ran out.
    uint32_t Drain(TRV_FileScanner& scanner, std::vector<ProducedTask>* produced,
                   std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        uint32_t status = TRV_STATUS_RUNNING;
        for (;;) {
            status = scanner.GetProcessStatus();
            TRV_FileTask* task = nullptr;
            if (Ready.PopItem(&task, status == TRV_STATUS_RUNNING ? 100 : 10)) {
                if (produced)
                    produced->push_back(Record(*task));
                Free.PushItem(task);
                continue;
            }
            if (status != TRV_STATUS_RUNNING && Free.Count() == m_PoolSize)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                status = 0xDEAD;
                break;
            }
        }
        scanner.StopAll();
        return status;
    }

    TRV_FastDataQueue<TRV_FileTask*> Free;
    TRV_FastDataQueue<TRV_FileTask*> Ready;

private:
    uint32_t m_PoolSize;
    std::vector<std::unique_ptr<TRV_FileTask>> m_Pool;
};

// A fresh directory in memory (/dev/shm) where there is one, else under
// /tmp: trees of many thousand directories are made and removed there in a
// fraction of the time a disk takes. Removed with its contents.
class MemoryTempDir {
public:
    MemoryTempDir()
    {
        for (const char* base : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(base) + "/hbk_scan_XXXXXX";
            if (mkdtemp(pattern.data())) {
                m_Path = pattern;
                break;
            }
        }
    }
    ~MemoryTempDir()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    MemoryTempDir(const MemoryTempDir&) = delete;
    MemoryTempDir& operator=(const MemoryTempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// The full names of the file tasks (type 1), as a multiset would count
// them: a name seen twice appears twice.
inline std::multiset<std::string> FileNames(const std::vector<ProducedTask>& produced)
{
    std::multiset<std::string> names;
    for (const ProducedTask& p : produced) {
        if (p.Type == TRV_FILE_TASK_SCAN)
            names.insert(p.FullName);
    }
    return names;
}

inline void MakeDir(const std::string& path, mode_t mode = 0755)
{
    mkdir(path.c_str(), mode);
}

inline void MakeFile(const std::string& path, const std::string& content = "x")
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A tree of nested directories, empty directories and awkward names;
// gives the full names of its files.
inline std::multiset<std::string> MakeAwkwardTree(const std::string& root)
{
    std::multiset<std::string> files;
    auto file = [&](const std::string& path, const std::string& content = "data") {
        MakeFile(path, content);
        files.insert(path);
    };
    MakeDir(root);
    const std::vector<std::string> names = {
        "plain", "with blank", "it's", "say \"hi\"", "a,b,c", "line\nbreak", ".hidden", "ünïcödé", "tab\tname", "-dash",
    };
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string dir = root + "/" + names[i];
        MakeDir(dir);
        file(dir + "/" + names[(i + 1) % names.size()] + ".txt", std::string(i * 100, 'z'));
        file(dir + "/no_extension");
        const std::string nested = dir + "/nested " + std::to_string(i);
        MakeDir(nested);
        MakeDir(nested + "/empty");
        MakeDir(nested + "/deeper");
        for (int j = 0; j < 3; ++j)
            file(nested + "/deeper/f" + std::to_string(j) + ".dat");
    }
    MakeDir(root + "/empty1");
    MakeDir(root + "/empty2");
    MakeDir(root + "/empty2/empty3");
    for (const std::string& name : names)
        file(root + "/" + name + ".top");
    return files;
}

// Removes a directory tree whose paths may be too long for the system,
// working relative to each directory.
inline void RemoveTreeAt(int parent, const char* name)
{
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
        std::vector<std::pair<std::string, bool>> entries;
        if (DIR* dir = fdopendir(dup(fd))) {
            while (struct dirent* entry = readdir(dir)) {
                if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
                    entries.emplace_back(entry->d_name, entry->d_type == DT_DIR);
            }
            closedir(dir);
        }
        for (const auto& [entry, isDir] : entries) {
            if (isDir)
                RemoveTreeAt(fd, entry.c_str());
            else
                unlinkat(fd, entry.c_str(), 0);
        }
        close(fd);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Creates a UNIX-domain socket file at the path; true when made.
inline bool MakeSocketFile(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        close(fd);
        return false;
    }
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return made;
}

// Runs the check as the process's user, or, under root (who reads
// everything), in a child process as the user nobody. The check gives ""
// when it passed, else what failed. Gives "SKIP" when privileges cannot be
// dropped here.
inline std::string RunUnprivileged(const std::function<std::string()>& check)
{
    if (geteuid() != 0)
        return check();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return "pipe failed";
    pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        close(pipeFds[0]);
        std::string result = "SKIP";
        if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0)
            result = check();
        ssize_t written = write(pipeFds[1], result.data(), result.size());
        (void)written;
        close(pipeFds[1]);
        _exit(0);
    }
    close(pipeFds[1]);
    std::string result;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        result.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status))
        return "the unprivileged check crashed";
    return result;
}
