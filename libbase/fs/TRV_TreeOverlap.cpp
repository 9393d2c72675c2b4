#include "fs/TRV_TreeOverlap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "fs/TRV_Path.h"

namespace {

constexpr int kDirFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
// No real tree is this deep; a loop of ".." (never seen) ends here.
constexpr size_t kMaxDepth = 4096;

struct tagTREE_ID {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const tagTREE_ID& other) const { return Device == other.Device && Inode == other.Inode; }
};

// The deepest existing directory of the path, the path itself when it
// exists (*exact 1): an open descriptor, or -1.
int OpenDeepest(const char* path, int* exact)
{
    std::string text = path ? path : "";
    *exact = 1;
    while (!text.empty()) {
        const int fd = open(text.c_str(), kDirFlags);
        if (fd >= 0)
            return fd;
        if (errno != ENOENT)
            return -1;
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        const size_t slash = text.rfind('/');
        if (slash == std::string::npos)
            text = ".";
        else if (slash == 0)
            text = "/";
        else
            text.resize(slash);
        *exact = 0;
    }
    return -1;
}

// The directory's identity first, then each ancestor's up to the root
// (whose ".." is itself). Closes fd.
std::vector<tagTREE_ID> Chain(int fd)
{
    std::vector<tagTREE_ID> chain;
    while (fd >= 0 && chain.size() < kMaxDepth) {
        struct stat st {};
        if (fstat(fd, &st) != 0)
            break;
        const tagTREE_ID id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        if (!chain.empty() && chain.back() == id)
            break;
        chain.push_back(id);
        const int up = openat(fd, "..", kDirFlags);
        close(fd);
        fd = up;
    }
    if (fd >= 0)
        close(fd);
    return chain;
}

int Contains(const std::vector<tagTREE_ID>& chain, const tagTREE_ID& id)
{
    return std::find(chain.begin(), chain.end(), id) != chain.end() ? 1 : 0;
}

}  // namespace

int TRV_IsTreeInside(const char* path, const char* directory)
{
    // The text first: two paths not made yet, one below the other, have no
    // identity to compare.
    const std::string pathText = TRV_GetCanonicalPathOfNew(path);
    const std::string directoryText = TRV_GetCanonicalPathOfNew(directory);
    if (!pathText.empty() && !directoryText.empty() && TRV_IsPathInside(pathText.c_str(), directoryText.c_str()))
        return 1;
    // A directory not made yet holds nothing; a path not made yet lies
    // where its deepest existing directory does.
    int exact = 0;
    const std::vector<tagTREE_ID> directoryChain = Chain(OpenDeepest(directory, &exact));
    if (!exact || directoryChain.empty())
        return 0;
    return Contains(Chain(OpenDeepest(path, &exact)), directoryChain.front());
}

int TRV_IsTreeOverlap(const char* first, const char* second)
{
    return TRV_IsTreeInside(first, second) || TRV_IsTreeInside(second, first) ? 1 : 0;
}

int TRV_EndsInSymbolicLink(const char* path, std::string* link)
{
    if (link)
        link->clear();
    if (!path || !*path)
        return 0;
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const std::string name = std::filesystem::path(text).filename().string();
    if (name.empty() || name == "." || name == "..")
        return 0;
    struct stat st {};
    if (lstat(text.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    if (link)
        *link = text;
    return 1;
}

int TRV_IsTreeAncestor(uint64_t device, uint64_t inode, const char* path)
{
    int exact = 0;
    return Contains(Chain(OpenDeepest(path, &exact)), tagTREE_ID{device, inode});
}
