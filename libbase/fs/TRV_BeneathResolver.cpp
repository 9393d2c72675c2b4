#include "fs/TRV_BeneathResolver.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/TRV_Errors.h"
#include "fs/TRV_TreeDelete.h"

namespace {

// A rename anywhere on the system while openat2 resolves makes it give up
// with EAGAIN; it is asked again this many times before the fallback.
constexpr int kResolveTries = 16;

void SetResolveError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

// No "." or ".." component, no empty one, no trailing "/" (the root "/"
// itself excepted).
bool IsNormalisedPath(const char* path)
{
    if (!path || path[0] != '/')
        return false;
    if (strcmp(path, "/") == 0)
        return true;
    const char* p = path + 1;
    for (;;) {
        const char* end = strchr(p, '/');
        const size_t length = end ? static_cast<size_t>(end - p) : strlen(p);
        if (length == 0 || (length == 1 && p[0] == '.') || (length == 2 && p[0] == '.' && p[1] == '.'))
            return false;
        if (!end)
            return true;
        p = end + 1;
    }
}

bool IsDotDot(const char* part, size_t length)
{
    return length == 2 && part[0] == '.' && part[1] == '.';
}

// 1 when relative has a ".." component.
bool HasDotDot(const char* relative)
{
    for (const char* part = relative; part && *part;) {
        const char* slash = strchr(part, '/');
        const size_t length = slash ? static_cast<size_t>(slash - part) : strlen(part);
        if (IsDotDot(part, length))
            return true;
        part = slash ? slash + 1 : nullptr;
    }
    return false;
}

// After an open of name below dirFd failed with ELOOP or ENOTDIR: ELOOP
// when name is a link, else ENOTDIR (errno set either way).
void ClassifyLinkError(int dirFd, const char* name)
{
    const int openError = errno;
    if (openError != ELOOP && openError != ENOTDIR)
        return;
    struct stat st {};
    errno = fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
}

// The kernel's resolution; -1 with errno (ENOSYS where there is none).
int OpenWithKernel(int dirFd, const char* relative, int flags, uint32_t mode)
{
#ifdef SYS_openat2
    open_how how{};
    how.flags = static_cast<uint64_t>(flags) | O_CLOEXEC | O_NOFOLLOW;
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0;; ++attempt) {
        const int fd = static_cast<int>(syscall(SYS_openat2, dirFd, relative, &how, sizeof(how)));
        if (fd >= 0 || errno != EAGAIN || attempt + 1 >= kResolveTries)
            return fd;
    }
#else
    (void)dirFd;
    (void)relative;
    (void)flags;
    (void)mode;
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace

int TRV_BeneathResolver::OpenByComponents(int dirFd, const char* relative, int flags, uint32_t mode)
{
    if (!relative || !*relative) {
        errno = ENOENT;
        return -1;
    }
    if (relative[0] == '/') {
        errno = EXDEV;
        return -1;
    }
    int fd = dirFd;
    auto release = [dirFd](int which) {
        if (which >= 0 && which != dirFd) {
            const int saved = errno;
            close(which);
            errno = saved;
        }
    };
    const char* part = relative;
    for (;;) {
        const char* slash = strchr(part, '/');
        const size_t length = slash ? static_cast<size_t>(slash - part) : strlen(part);
        if (IsDotDot(part, length)) {
            release(fd);
            errno = EXDEV;
            return -1;
        }
        const std::string name(part, length);
        const char* next = slash ? slash + 1 : nullptr;
        // Separators doubled or at the end name no component.
        while (next && *next == '/')
            ++next;
        if (!next || !*next) {
            const char* last = name.empty() ? "." : name.c_str();
            const int opened = openat(fd, last, flags | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
            if (opened < 0)
                ClassifyLinkError(fd, last);
            release(fd);
            return opened;
        }
        const int step = TRV_BeneathResolver::OpenStep(fd, name.empty() ? "." : name.c_str(), O_PATH);
        release(fd);
        if (step < 0)
            return -1;
        fd = step;
        part = next;
    }
}

int TRV_IsPathInTree(const char* root, const char* path)
{
    if (!IsNormalisedPath(root) || !IsNormalisedPath(path))
        return 0;
    const size_t rootLength = strlen(root);
    if (strcmp(root, "/") == 0)
        return 1;
    if (strncmp(path, root, rootLength) != 0)
        return 0;
    return path[rootLength] == '\0' || path[rootLength] == '/' ? 1 : 0;
}

const char* TRV_BeneathResolver::Below(const char* root, const char* path)
{
    if (!root || !path || !TRV_IsPathInTree(root, path))
        return nullptr;
    if (strcmp(root, path) == 0)
        return "";
    return path + (strcmp(root, "/") == 0 ? 0 : strlen(root)) + 1;
}

int TRV_BeneathResolver::OpenRoot(const char* root, int flags, int follow)
{
    if (!root || !*root) {
        errno = ENOENT;
        return -1;
    }
    return open(root, flags | O_DIRECTORY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

int TRV_BeneathResolver::OpenStep(int dirFd, const char* name, int flags)
{
    if (!name || !*name || strchr(name, '/') || strcmp(name, "..") == 0) {
        errno = EINVAL;
        return -1;
    }
    const int fd = openat(dirFd, name, flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        ClassifyLinkError(dirFd, name);
    return fd;
}

int TRV_BeneathResolver::Open(int dirFd, const char* relative, int flags, uint32_t mode)
{
    // The kernel lets a ".." that stays below the directory pass; no
    // caller needs one, and the fallback refuses every one: so does this.
    if (HasDotDot(relative)) {
        errno = EXDEV;
        return -1;
    }
    const int fd = OpenWithKernel(dirFd, relative, flags, mode);
    // A component that is not there is the answer the walk below would
    // give as well (openat2 meets no link on its way without refusing it).
    if (fd >= 0 || errno == ENOENT)
        return fd;
    // No openat2 (or one a sandbox refuses), a rename that kept it from
    // finishing, or a path it would not resolve: component by component,
    // which refuses the same and says which.
    return OpenByComponents(dirFd, relative, flags, mode);
}

int TRV_BeneathResolver::OpenParentOnMount(const char* root, const char* mountRoot, const char* path,
                                           std::string* name, uint32_t* error)
{
    const char* below = mountRoot ? Below(mountRoot, path) : nullptr;
    const char* upTo = mountRoot ? Below(root, mountRoot) : nullptr;
    if (!below || !*below || !upTo)
        return OpenParent(root, path, 0, name, error);
    const char* slash = strrchr(below, '/');
    if (!slash)  // directly in the mount root: no directory of the way below it
        return OpenParent(root, path, 0, name, error);
    // The mount root's own directory, reached as OpenParent reaches one.
    std::string ignored;
    int fd = -1;
    if (!*upTo) {
        fd = OpenRoot(root, O_RDONLY, 1);
        if (fd < 0) {
            SetResolveError(error, TRV_TranslateOsError(errno));
            return -1;
        }
    } else {
        const int parentFd = OpenParent(root, mountRoot, 0, &ignored, error);
        if (parentFd < 0)
            return -1;
        fd = OpenStep(parentFd, ignored.c_str(), O_RDONLY);
        const int stepError = errno;
        close(parentFd);
        if (fd < 0) {
            SetResolveError(error, stepError == ELOOP ? TRV_ERR_LINK_IN_PATH : TRV_TranslateOsError(stepError));
            return -1;
        }
    }
    const std::string parent(below, static_cast<size_t>(slash - below));
    *name = slash + 1;
    int opened = -1;
    int openError = 0;
#ifdef SYS_openat2
    open_how how{};
    how.flags = static_cast<uint64_t>(O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    if (!HasDotDot(parent.c_str())) {
        for (int attempt = 0; attempt < kResolveTries; ++attempt) {
            opened = static_cast<int>(syscall(SYS_openat2, fd, parent.c_str(), &how, sizeof(how)));
            if (opened >= 0 || errno != EAGAIN)
                break;
        }
        openError = errno;
    }
#endif
    if (opened < 0 && openError != ENOENT) {
        // Step by step: which component is a link, a mount point or missing.
        int step = dup(fd);
        for (const char* part = parent.c_str(); step >= 0;) {
            const char* next = strchr(part, '/');
            const std::string component = next ? std::string(part, static_cast<size_t>(next - part)) : part;
            if (component.empty() || component == "." || component == "..") {
                close(step);
                step = -1;
                openError = EXDEV;
                break;
            }
            if (TRV_IsMountRootAt(step, component.c_str())) {
                close(step);
                step = -1;
                openError = EBUSY;
                break;
            }
            const int child = OpenStep(step, component.c_str(), O_RDONLY);
            openError = errno;
            close(step);
            step = child;
            if (!next || child < 0)
                break;
            part = next + 1;
        }
        opened = step;
    }
    close(fd);
    if (opened < 0) {
        SetResolveError(error, openError == ELOOP ? TRV_ERR_LINK_IN_PATH : TRV_TranslateOsError(openError));
        return -1;
    }
    return opened;
}

int TRV_BeneathResolver::OpenParent(const char* root, const char* path, int rootNoFollow, std::string* name,
                                    uint32_t* error)
{
    const char* rest = Below(root, path);
    if (!name || !rest || !*rest) {
        SetResolveError(error, TRV_ERR_INVALID_PARAM);
        return -1;
    }
    const int rootFd = OpenRoot(root, O_RDONLY, rootNoFollow ? 0 : 1);
    if (rootFd < 0) {
        SetResolveError(error, TRV_TranslateOsError(errno));
        return -1;
    }
    const char* slash = strrchr(rest, '/');
    *name = slash ? slash + 1 : rest;
    if (!slash)
        return rootFd;
    const std::string parent(rest, static_cast<size_t>(slash - rest));
    const int fd = Open(rootFd, parent.c_str(), O_RDONLY | O_DIRECTORY);
    const int openError = errno;
    close(rootFd);
    if (fd < 0) {
        SetResolveError(error, openError == ELOOP ? TRV_ERR_LINK_IN_PATH : TRV_TranslateOsError(openError));
        return -1;
    }
    return fd;
}
