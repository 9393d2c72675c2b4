/*
 * Both removals work on one stack of open directories, m_Open: slot 0 is the root, each later slot
 * one component further down. OpenParent brings the stack to the parent of the path asked for, and
 * the caller then acts on the last component by name, relative to the top descriptor. An ENOENT
 * met through directories held since an earlier call drops the stack and walks once more.
 */
#include "fs/TRV_TreeRemover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/TRV_Errors.h"
#include "fs/TRV_TreeDelete.h"

namespace {

// O_NOFOLLOW covers just the last component of what is opened; below the root each component is
// opened singly, so none may be a link.
constexpr int kRemoverDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int RemoverFail(uint32_t* error, uint32_t code)
{
    if (error)
        *error = code;
    return 0;
}

// The part of path below root ("a/b/name"), or null when path is not
// strictly below it.
const char* RemoverRest(const char* root, const char* path)
{
    if (!root || !path || !TRV_IsPathInTree(root, path) || strcmp(root, path) == 0)
        return nullptr;
    // Root "/a" and path "/a/b/c" skip 2 + 1 characters, giving "b/c"; root "/" is itself the
    // separator, so "/b/c" skips 0 + 1.
    return path + (strcmp(root, "/") == 0 ? 0 : strlen(root)) + 1;
}

}  // namespace

TRV_TreeRemover::~TRV_TreeRemover()
{
    Close();
}

void TRV_TreeRemover::Close()
{
    CloseFrom(0);
    m_Root.clear();
}

void TRV_TreeRemover::CloseFrom(size_t depth)
{
    while (m_Open.size() > depth) {
        close(m_Open.back().Fd);
        m_Open.pop_back();
    }
}

int TRV_TreeRemover::OpenParent(const char* root, const char* path, uint32_t* error)
{
    const char* rest = RemoverRest(root, path);
    if (!rest)
        return RemoverFail(error, TRV_ERR_INVALID_PARAM);
    if (m_Open.empty() || m_Root != root) {
        Close();
        const int fd = open(root, kRemoverDirFlags);
        if (fd < 0)
            return RemoverFail(error, TRV_TranslateOsError(errno));
        m_Root = root;
        m_Open.push_back({std::string(), fd, -1});
    }
    // Counts the levels that match. With root, a and b held, "a/c/f" matches a (depth 2), closes
    // b, opens c, and stops at f, which has no slash after it.
    size_t depth = 1;
    for (const char* part = rest;;) {
        const char* slash = strchr(part, '/');
        if (!slash)
            break;
        const size_t length = static_cast<size_t>(slash - part);
        if (depth < m_Open.size() && m_Open[depth].Name.compare(0, std::string::npos, part, length) == 0) {
            ++depth;
            part = slash + 1;
            continue;
        }
        // Must come before the openat: the top has to be the directory that holds this component.
        CloseFrom(depth);
        const std::string name(part, length);
        const int fd = openat(m_Open.back().Fd, name.c_str(), kRemoverDirFlags);
        if (fd < 0)
            return RemoverFail(error, TRV_TranslateOsError(errno == ELOOP ? ENOTDIR : errno));
        m_Open.push_back({name, fd, -1});
        ++depth;
        part = slash + 1;
    }
    // A shorter path leaves deeper directories held: after "a/b/f", "a/g" must close b so that a
    // is on top.
    CloseFrom(depth);
    return 1;
}

int TRV_TreeRemover::RemoveScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check,
                                   uint32_t* error)
{
    if (!check || !RemoverRest(root, path))
        return RemoverFail(error, TRV_ERR_INVALID_PARAM);
    const char* name = strrchr(path, '/') + 1;
    struct stat entry {};
    for (int attempt = 0;; ++attempt) {
        // Held directories may lead elsewhere by now: a file they no longer
        // reach is looked for once more from the root.
        const bool held = !m_Open.empty() && m_Root == root;
        if (!OpenParent(root, path, error))
            return 0;
        if (fstatat(m_Open.back().Fd, name, &entry, AT_SYMLINK_NOFOLLOW) == 0)
            break;
        if (errno != ENOENT || !held || attempt > 0)
            return RemoverFail(error, TRV_TranslateOsError(errno));
        Close();
    }
    OpenDir& directory = m_Open.back();
    // Kept with the open directory, so its files share one fstat.
    if (directory.Sticky < 0) {
        struct stat own {};
        if (fstat(directory.Fd, &own) != 0)
            return RemoverFail(error, TRV_TranslateOsError(errno));
        directory.Sticky = (own.st_mode & S_ISVTX) ? 1 : 0;
    }
    // Device and inode both 0 mean unknown and are not compared; the size counts for regular files
    // alone.
    if (S_ISDIR(entry.st_mode) ||
        ((check->Device || check->Inode) &&
         (static_cast<uint64_t>(entry.st_dev) != check->Device || static_cast<uint64_t>(entry.st_ino) != check->Inode)) ||
        (S_ISREG(entry.st_mode) && static_cast<uint64_t>(entry.st_size) != check->Size))
        return RemoverFail(error, TRV_ERR_INVALID_FILE);
    // Stricter than the kernel, which also lets the directory's owner or a privileged process
    // remove the file.
    if (directory.Sticky && entry.st_uid != geteuid())
        return RemoverFail(error, static_cast<uint32_t>(EPERM));
    if (unlinkat(directory.Fd, name, 0) != 0)
        return RemoverFail(error, TRV_TranslateOsError(errno));
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

int TRV_TreeRemover::RemoveDirectory(const char* root, const char* path, uint32_t* error)
{
    if (!RemoverRest(root, path))
        return RemoverFail(error, TRV_ERR_INVALID_PARAM);
    const char* name = strrchr(path, '/') + 1;
    for (int attempt = 0;; ++attempt) {
        const bool held = !m_Open.empty() && m_Root == root;
        // A root that is itself a link (an input named by one) is followed
        // by the plain removal; the held directories never follow one.
        if (!OpenParent(root, path, error)) {
            Close();
            return TRV_DeleteInTree(root, path, 1, error);
        }
        // The directory to remove is not itself held here: OpenParent closed it if the last
        // removal was inside it.
        if (unlinkat(m_Open.back().Fd, name, AT_REMOVEDIR) == 0)
            break;
        if (errno != ENOENT || !held || attempt > 0)
            return RemoverFail(error, TRV_TranslateOsError(errno));
        Close();
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}
