/*
 * Works on paths as text (normalising, joining, splitting, matching) and answers which disk or
 * network share a path lies on. The text functions build a std::string and hand it out through
 * CopyOut, or work on the caller's bytes. Questions about disks go to one process-wide MountTable,
 * which rereads the kernel's mount list when that has changed. Its lookups compare plain text, so
 * a path must be absolute and normalised first, or repeated slashes hide the mount point.
 */
#include "fs/TRV_Path.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <poll.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"

namespace {

// Accepts both separators whatever the path's origin; Normalize makes this depend on its stored
// flag instead.
bool IsSep(char c)
{
    return c == '/' || c == '\\';
}

// The normalised form of a path (see TRV_NormalizePath); empty for an
// empty input. stored: '\\' is a separator too (a stored Windows-style path).
std::string Normalize(const char* path, bool stored)
{
    auto isSep = [stored](char c) { return c == '/' || (stored && c == '\\'); };
    std::string out;
    if (!path || !*path)
        return out;
    size_t length = strlen(path);
    out.reserve(length);
    size_t i = 0;
    // A leading pair of separators followed by a name is a network path;
    // a URL scheme ("smb://") keeps its two slashes too.
    size_t scheme = 0;
    while (scheme < length && (isalnum(static_cast<unsigned char>(path[scheme])) || path[scheme] == '+' ||
                               path[scheme] == '-' || path[scheme] == '.'))
        ++scheme;
    if (scheme > 1 && scheme + 3 < length && path[scheme] == ':' && path[scheme + 1] == '/' &&
        path[scheme + 2] == '/' && path[scheme + 3] != '/') {
        out.assign(path, scheme + 3);
        i = scheme + 3;
    } else if (length > 2 && isSep(path[0]) && isSep(path[1]) && !isSep(path[2])) {
        out = "//";
        i = 2;
    }
    // Runs of separators shrink to one, also right after the prefix taken over above. "." and ".."
    // stay as they are, since resolving them needs the file system.
    for (; i < length; ++i) {
        char c = isSep(path[i]) ? '/' : path[i];
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    // The size test keeps "/" from becoming empty.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// All or nothing: a text that does not fit leaves an empty string, never a cut path that could
// name another file. The final zero needs room too, so "/abc" fails with a capacity of 4 and fits
// with 5.
int CopyOut(const std::string& text, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// Length of the "//host/share" prefix of a network path, 0 for another
// path (also for "//host" without a share).
size_t NetworkRootLength(const std::string& path)
{
    if (path.size() < 3 || path[0] != '/' || path[1] != '/' || path[2] == '/')
        return 0;
    // For "//host/share/dir" the host ends at 6 and the share at 12, so the result is 12;
    // "//host/" has nothing after the slash and gives 0.
    size_t hostEnd = path.find('/', 2);
    if (hostEnd == std::string::npos || hostEnd + 1 >= path.size())
        return 0;
    size_t shareEnd = path.find('/', hostEnd + 1);
    return shareEnd == std::string::npos ? path.size() : shareEnd;
}

// ---- mount table -----------------------------------------------------------

struct MountEntry {
    std::string Point;
    std::string FsType;
    std::string Source;  // what is mounted ("//host/share", "host:/export", "/dev/sda1")
    std::string Root;    // the mounted file system's directory ("/" unless a bind mount)
    uint64_t Device = 0;  // the device number its files have (st_dev)
};

// Mount points with their file-system types, read from
// /proc/self/mountinfo and re-read when poll() reports a change of the
// mount namespace.
class MountTable {
public:
    // The deepest mount point that holds the path ("/" when nothing else
    // matches); the path must be absolute and normalised.
    MountEntry Find(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        Refresh();
        const MountEntry* best = nullptr;
        for (const MountEntry& m : m_Entries) {
            if (!Holds(m.Point, path))
                continue;
            // The longest matching point is the deepest one. On equal length the later entry wins,
            // because a mount stacked on the same point hides the earlier one.
            if (!best || m.Point.size() >= best->Point.size())
                best = &m;
        }
        return best ? *best : MountEntry{"/", "", "", "/", 0};
    }

    // Returns a copy, so the caller goes through it without the lock while another thread may
    // refresh the table.
    std::vector<MountEntry> All()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        Refresh();
        return m_Entries;
    }

    bool IsMountPoint(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        Refresh();
        for (const MountEntry& m : m_Entries) {
            if (m.Point == path)
                return true;
        }
        return false;
    }

private:
    // The character after the point must be a slash or the end, so "/mnt/a" holds "/mnt/a/x" but
    // not "/mnt/ab". "/" needs its own case, as it already ends in the slash looked for.
    static bool Holds(const std::string& point, const std::string& path)
    {
        if (point == "/")
            return !path.empty() && path[0] == '/';
        return path.compare(0, point.size(), point) == 0 &&
               (path.size() == point.size() || path[point.size()] == '/');
    }

    // Called with m_Lock held. The descriptor stays open between calls because the kernel reports
    // a change relative to what this open file has seen; a newly opened one would have to be read
    // each time.
    void Refresh()
    {
        if (m_Fd < 0) {
            m_Fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            if (m_Fd < 0) {
                // m_Fd stays -1, so the next call tries again, while the warning appears once.
                // Until then "/" with an empty type stands for the whole table.
                if (!m_Warned) {
                    TRV_REPORT(TRV_LEVEL_WARNING, "MountTable::Refresh: cannot read the mount table - %s",
                               strerror(errno));
                    m_Warned = true;
                }
                m_Entries.assign(1, MountEntry{"/", "", "", "/", 0});
                return;
            }
            Read();
            return;
        }
        // A timeout of 0 makes this a mere question: without a change the lookup costs one poll
        // and no parsing.
        struct pollfd pfd {m_Fd, POLLPRI, 0};
        if (poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLPRI | POLLERR)))
            Read();
    }

    void Read()
    {
        std::string text;
        char chunk[16384];
        // A reread must start at the beginning; if the rewind fails, the entries from before stay
        // in use.
        if (lseek(m_Fd, 0, SEEK_SET) != 0)
            return;
        for (;;) {
            ssize_t n = read(m_Fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(chunk, static_cast<size_t>(n));
        }
        std::vector<MountEntry> entries;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            ParseLine(text.substr(start, end - start), entries);
            start = end + 1;
        }
        // The table is never left empty, so Find has a root to fall back on.
        if (entries.empty())
            entries.push_back(MountEntry{"/", "", "", "/", 0});
        m_Entries.swap(entries);
    }

    // "36 35 98:0 /root /mnt/point rw,noatime master:1 - ext3 /dev/sda1 rw"
    static void ParseLine(const std::string& line, std::vector<MountEntry>& entries)
    {
        // Splitting at spaces is enough: the kernel writes a space inside a name as \040, and the
        // names are unescaped after the split.
        std::vector<std::string> fields;
        size_t pos = 0;
        while (pos < line.size()) {
            size_t next = line.find(' ', pos);
            if (next == std::string::npos)
                next = line.size();
            fields.push_back(line.substr(pos, next - pos));
            pos = next + 1;
        }
        // Six fixed fields come first, then a varying number of optional ones up to the "-". In
        // the line above, "master:1" is field 6, "-" field 7, the type field 8 and the source
        // field 9.
        size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-")
            ++dash;
        if (fields.size() < 5 || dash + 1 >= fields.size())
            return;
        // The third field is the device, "major:minor".
        uint64_t device = 0;
        unsigned int major = 0;
        unsigned int minor = 0;
        // A device that cannot be parsed stays 0, which TRV_GetPseudoFileSystemDevices passes
        // over.
        if (sscanf(fields[2].c_str(), "%u:%u", &major, &minor) == 2)
            device = static_cast<uint64_t>(makedev(major, minor));
        entries.push_back(MountEntry{TRV_UnescapeMountField(fields[4]), fields[dash + 1],
                                     dash + 2 < fields.size() ? TRV_UnescapeMountField(fields[dash + 2])
                                                              : std::string(),
                                     TRV_UnescapeMountField(fields[3]), device});
    }


    std::mutex m_Lock;
    int m_Fd = -1;
    bool m_Warned = false;
    std::vector<MountEntry> m_Entries;
};

bool IsNetworkFsType(const std::string& type)
{
    static const char* const kNetworkTypes[] = {"cifs", "smb3", "nfs", "nfs4", "fuse.sshfs"};
    for (const char* known : kNetworkTypes) {
        if (type == known)
            return true;
    }
    return false;
}

// Built at the first call, which C++ makes safe between threads, and then shared by the functions
// below, so the mount list is parsed once per change.
MountTable& Mounts()
{
    static MountTable table;
    return table;
}

}  // namespace

namespace {

int NormalizeInto(const char* path, bool stored, char* buffer, uint32_t capacity)
{
    std::string normal = Normalize(path, stored);
    if (normal.empty()) {
        if (buffer && capacity > 0)
            buffer[0] = '\0';
        return 0;
    }
    return CopyOut(normal, buffer, capacity);
}

}  // namespace

// A backslash is kept as an ordinary character, since a Unix file name may contain one. The last
// parameter has no effect.
int TRV_NormalizePath(const char* path, char* buffer, uint32_t capacity, uint32_t /*flag*/)
{
    return NormalizeInto(path, false, buffer, capacity);
}

// For a path stored with Windows separators: "a\b\" becomes "a/b" and "\\host\share" becomes
// "//host/share".
int TRV_NormalizeStoredPath(const char* path, char* buffer, uint32_t capacity)
{
    return NormalizeInto(path, true, buffer, capacity);
}

int TRV_PathJoin(const char* directory, const char* name, char* buffer, uint32_t capacity)
{
    std::string joined = directory ? directory : "";
    const char* rest = name ? name : "";
    // Leading slashes of the name are dropped, so "/a" and "/b" join to "/a/b". An empty name
    // leaves the directory as it is, with no slash added.
    while (*rest == '/')
        ++rest;
    if (!joined.empty() && joined.back() != '/' && *rest)
        joined.push_back('/');
    joined += rest;
    return CopyOut(joined, buffer, capacity);
}

// Gives the parent directory, "/data" for "/data/x". The root itself comes back when it is "/",
// has no slash, or has a parent too long for the buffer.
std::string TRV_GetWalkRoot(const std::string& root)
{
    char parent[TRV_MAX_PATH] = {};
    return root != "/" && TRV_GetDirName(root.c_str(), parent, sizeof(parent)) && parent[0] ? std::string(parent)
                                                                                            : root;
}

// "/a/b/" gives "/a", "/a" gives "/", and "a" gives 0 with an empty buffer. A 0 can also mean that
// the directory did not fit.
int TRV_GetDirName(const char* path, char* buffer, uint32_t capacity)
{
    std::string text = path ? path : "";
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        if (buffer && capacity > 0)
            buffer[0] = '\0';
        return 0;
    }
    text.resize(slash == 0 ? 1 : slash);
    // Removes what a run of slashes leaves behind: "/a//b" is first cut to "/a/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return CopyOut(text, buffer, capacity);
}

// The result points into the caller's string and lives as long as that does. A path ending in a
// slash gives "", where TRV_GetSubDirName would give the last directory.
const char* TRV_GetFileName(const char* path)
{
    if (!path)
        return nullptr;
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char* TRV_GetExtension(const char* name)
{
    const char* base = TRV_GetFileName(name);
    if (!base)
        return nullptr;
    const char* dot = strrchr(base, '.');
    // A dot at the start marks a hidden file, so ".profile" has no extension. "name." has an empty
    // one, which is not null.
    if (!dot || dot == base)
        return nullptr;
    return dot + 1;
}

int TRV_SplitFileName(const char* path, char* directory, uint32_t directoryCapacity, char* name,
                      uint32_t nameCapacity, char* extension, uint32_t extensionCapacity)
{
    int result = 1;
    if (directory && directoryCapacity > 0 && !TRV_GetDirName(path, directory, directoryCapacity) &&
        directory[0] != '\0')
        result = 0;
    const char* base = TRV_GetFileName(path);
    std::string baseName = base ? base : "";
    const char* ext = TRV_GetExtension(base);
    std::string extText = ext ? ext : "";
    // ext points into base, as base holds no slash, so the difference is an offset. For
    // "photo.jpg" it is 6, and one less also drops the dot, leaving "photo".
    if (ext)
        baseName.resize(static_cast<size_t>(ext - base) - 1);
    if (name && nameCapacity > 0 && !CopyOut(baseName, name, nameCapacity))
        result = 0;
    if (extension && extensionCapacity > 0 && !CopyOut(extText, extension, extensionCapacity))
        result = 0;
    return result;
}

int TRV_NormalizeFileName(const char* name, char* buffer, uint32_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    std::string out = name ? name : "";
    // Replaces control bytes, separators and the characters Windows reserves. Bytes from 0x80 up
    // pass, so UTF-8 letters survive.
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || strchr("/\\<>:\"|?*", c))
            c = '_';
    }
    // An empty name becomes "_" and ".." becomes "_..", so the result cannot stand for a
    // directory's own entries.
    if (out.empty() || out == "." || out == "..")
        out.insert(out.begin(), '_');
    // Unlike CopyOut this one shortens: a 0 still leaves a usable, cut name in the buffer.
    int fitted = out.size() < capacity ? 1 : 0;
    size_t length = fitted ? out.size() : capacity - 1;
    // out[length] is the first byte cut off; if it continues a character, the cut moves back to
    // that character's start. The bytes 61 C3 A9 with a capacity of 3 start at length 2, find A9
    // there and end at 1.
    while (!fitted && length > 0 && (static_cast<unsigned char>(out[length]) & 0xC0) == 0x80)
        --length;  // never split a UTF-8 character
    memcpy(buffer, out.data(), length);
    buffer[length] = '\0';
    return fitted;
}

int TRV_GetSubDirName(const char* path, char* buffer, uint32_t capacity)
{
    // Works in place: rules call this for every file they test.
    const char* text = path ? path : "";
    // Trailing slashes are skipped first, so "/a/b//" gives "b". "/" has no component and gives 0,
    // as does a name that does not fit.
    size_t end = strlen(text);
    while (end > 0 && text[end - 1] == '/')
        --end;
    size_t start = end;
    while (start > 0 && text[start - 1] != '/')
        --start;
    const size_t length = end - start;
    if (length == 0 || !buffer || length >= capacity) {
        if (buffer && capacity > 0)
            buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, text + start, length);
    buffer[length] = '\0';
    return 1;
}

uint32_t TRV_GetPathDepth(const char* path)
{
    if (!path)
        return 0;
    // Components are the bytes other than '/' that follow a '/' (or start
    // the path). A counted loop without branches: rules call this for
    // every file they test.
    const size_t length = strlen(path);
    uint32_t count = length > 0 && path[0] != '/' ? 1 : 0;
    // Adds one where a component begins, so repeated or trailing slashes count for nothing.
    for (size_t i = 1; i < length; ++i)
        count += static_cast<uint32_t>((path[i] != '/') & (path[i - 1] == '/'));
    // The last component is not counted: "/a/b/c.txt" has 3 components and depth 2. On a network
    // path host and share form the root, so "//host/share/dir/f" has 4 and depth 1.
    const bool network = path[0] == '/' && path[1] == '/' && path[2] != '/' && path[2] != '\0';
    if (network)
        return count > 2 ? count - 3 : 0;
    return count > 0 ? count - 1 : 0;
}

int TRV_GetCanonicalPath(const char* path, char* buffer, uint32_t capacity, uint32_t* error)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    // realpath resolves links, "." and "..", and fails unless the whole path exists. With a null
    // buffer it allocates the result, which is freed here once copied.
    char* resolved = realpath(path, nullptr);
    if (!resolved) {
        if (error)
            *error = TRV_TranslateOsError(errno);
        return 0;
    }
    const std::string text = resolved;
    free(resolved);
    if (!CopyOut(text, buffer, capacity)) {
        if (error)
            *error = TRV_ERR_PATH_TOO_LONG;
        return 0;
    }
    if (error)
        *error = TRV_ERR_NONE;
    return 1;
}

// Resolves the longest leading part that exists and appends the rest as text. If "/tmp/link" leads
// to "/data" and nothing is below it, "/tmp/link/new/x" moves "x" and then "new" to the tail and
// gives "/data/new/x". An empty string means no answer.
std::string TRV_GetCanonicalPathOfNew(const char* path)
{
    char canonical[TRV_MAX_PATH];
    uint32_t error = 0;
    std::string head = path ? path : "";
    std::string tail;
    while (!head.empty()) {
        if (TRV_GetCanonicalPath(head.c_str(), canonical, sizeof(canonical), &error)) {
            std::string result = canonical;
            if (!tail.empty())
                result += (result == "/" ? "" : "/") + tail;
            return result;
        }
        const size_t slash = head.rfind('/');
        if (slash == std::string::npos)
            break;
        const std::string name = head.substr(slash + 1);
        // A ".." behind a part that could not be resolved has no known parent, and joining it as
        // text could name a wrong place.
        if (name == "..")
            return std::string();
        if (name != "." && !name.empty())
            tail = tail.empty() ? name : name + "/" + tail;
        // Cutting at the first slash leaves "/", which is tried as well; if even that fails, the
        // empty head ends the loop.
        head = slash ? head.substr(0, slash) : (head == "/" ? std::string() : std::string("/"));
    }
    return std::string();
}

// Compares text and resolves nothing, so both paths must be in the same form. The directory itself
// counts as inside; "/ab" is not inside "/a", while a directory ending in a slash, such as "/",
// needs no further boundary.
int TRV_IsPathInside(const char* path, const char* directory)
{
    if (!path || !directory || !*directory)
        return 0;
    const size_t length = strlen(directory);
    if (strncmp(path, directory, length) != 0)
        return 0;
    return path[length] == '\0' || path[length] == '/' || directory[length - 1] == '/' ? 1 : 0;
}

int TRV_IsDiskRoot(const char* path)
{
    std::string normal = Normalize(path, false);
    if (normal.empty())
        return 0;
    if (normal == "/")
        return 1;
    size_t network = NetworkRootLength(normal);
    // A share is a root by its form alone, without a look at the mount table: "//host/share" is
    // one, "//host/share/dir" is not.
    if (network)
        return network == normal.size() ? 1 : 0;
    if (normal[0] != '/')
        return 0;
    return Mounts().IsMountPoint(normal) ? 1 : 0;
}

int TRV_GetDiskName(const char* path, char* buffer, uint32_t capacity, uint32_t* position)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    if (!path || path[0] != '/')
        return 0;
    std::string text = path;
    std::string disk;
    const bool networkForm = text.size() > 2 && text[1] == '/' && text[2] != '/';
    size_t network = NetworkRootLength(text);
    if (network) {
        disk = text.substr(0, network);
    } else if (networkForm) {
        return 0;  // "//host" without a share
    } else {
        MountEntry mount = Mounts().Find(text);
        // The root file system has an empty name and position 0, and still returns 1. With a mount
        // at "/mnt/usb", "/mnt/usb/a" gives that name and position 8, where the rest of the path
        // starts.
        disk = mount.Point == "/" ? std::string() : mount.Point;
    }
    if (!CopyOut(disk, buffer, capacity))
        return 0;
    if (position)
        *position = static_cast<uint32_t>(disk.size());
    return 1;
}

int TRV_IsNetworkPath(const char* path)
{
    if (!path || !*path)
        return 0;
    if (strncmp(path, "smb://", 6) == 0)
        return 1;
    // The spelling is tested before the mount table, so these forms count as network paths even
    // when nothing is mounted for them.
    if (IsSep(path[0]) && IsSep(path[1]) && path[2] && !IsSep(path[2]))
        return 1;
    if (path[0] != '/')
        return 0;
    return IsNetworkFsType(Mounts().Find(Normalize(path, false)).FsType) ? 1 : 0;
}

int TRV_GetNetworkLocation(const char* path, char* host, uint32_t hostCapacity, char* share,
                           uint32_t shareCapacity)
{
    if (host && hostCapacity)
        host[0] = '\0';
    if (share && shareCapacity)
        share[0] = '\0';
    if (!path || !*path)
        return 0;
    std::string text = path;
    // Brings the URL form to the "//host/share" form, so that one branch below serves both.
    if (text.compare(0, 6, "smb://") == 0)
        text = "//" + text.substr(6);
    std::string normal = Normalize(text.c_str(), true);
    std::string hostName;
    std::string shareName;
    size_t network = NetworkRootLength(normal);
    if (network) {
        size_t hostEnd = normal.find('/', 2);
        hostName = normal.substr(2, hostEnd - 2);
        // The share keeps its host: "//host/share/dir" gives "host" and "//host/share".
        shareName = normal.substr(0, network);
    } else if (!normal.empty() && normal[0] == '/' && !(normal.size() > 1 && normal[1] == '/')) {
        // A local path is traced to its mount, and the mount's source names the server. "//host"
        // without a share does not get here and gives 0.
        MountEntry mount = Mounts().Find(normal);
        if (!IsNetworkFsType(mount.FsType))
            return 0;
        shareName = mount.Source;
        // "//host/share" (cifs), "host:/export" (nfs), "user@host:/path" (sshfs)
        if (shareName.compare(0, 2, "//") == 0) {
            size_t hostEnd = shareName.find('/', 2);
            hostName = shareName.substr(2, hostEnd == std::string::npos ? std::string::npos : hostEnd - 2);
        } else {
            size_t colon = shareName.find(':');
            // "user@host:/path" is cut at the colon to "user@host" and then behind the "@" to
            // "host". Without a colon the whole source is taken as the host.
            hostName = shareName.substr(0, colon);
            size_t at = hostName.rfind('@');
            if (at != std::string::npos)
                hostName = hostName.substr(at + 1);
        }
        if (shareName.empty())
            shareName = mount.Point;
    } else {
        return 0;
    }
    // Both buffers are required, as CopyOut refuses a null one; if the host does not fit, the
    // share stays empty.
    return CopyOut(hostName, host, hostCapacity) && CopyOut(shareName, share, shareCapacity) ? 1 : 0;
}

int TRV_MatchFileName(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return 0;
    // Read as on Windows, where "*.*" means any name; fnmatch would ask for a dot and miss
    // "README".
    if (strcmp(pattern, "*.*") == 0)
        pattern = "*";
    // FNM_NOESCAPE makes a backslash in the pattern match itself. Without FNM_PERIOD a "*" also
    // matches names that begin with a dot.
    return fnmatch(pattern, name, FNM_NOESCAPE) == 0 ? 1 : 0;
}

std::vector<tagTRV_MOUNT_ENTRY> TRV_GetMountEntries()
{
    std::vector<tagTRV_MOUNT_ENTRY> entries;
    for (const MountEntry& m : Mounts().All())
        entries.push_back(tagTRV_MOUNT_ENTRY{m.Point, m.FsType, m.Source, m.Root, m.Device});
    return entries;
}

int TRV_IsPseudoFsType(const char* type)
{
    // File systems of the kernel's own state, of devices and of memory:
    // nothing a user keeps there is a file of a disk.
    static const char* const kPseudoTypes[] = {
        "proc",      "sysfs",      "devtmpfs", "devpts",  "cgroup",     "cgroup2", "tmpfs",    "ramfs",
        "debugfs",   "tracefs",    "securityfs", "pstore", "bpf",       "configfs", "fusectl", "mqueue",
        "hugetlbfs", "efivarfs",   "binfmt_misc", "autofs", "rpc_pipefs", "nsfs",  "selinuxfs", "nfsd"};
    if (!type)
        return 0;
    for (const char* known : kPseudoTypes) {
        if (strcmp(type, known) == 0)
            return 1;
    }
    return 0;
}

std::vector<uint64_t> TRV_GetPseudoFileSystemDevices()
{
    std::vector<uint64_t> devices;
    for (const MountEntry& m : Mounts().All()) {
        // One file system can be mounted at several points; its device is listed once.
        if (m.Device && TRV_IsPseudoFsType(m.FsType.c_str()) &&
            std::find(devices.begin(), devices.end(), m.Device) == devices.end())
            devices.push_back(m.Device);
    }
    return devices;
}

int TRV_IsNetworkFsType(const char* type)
{
    return type && IsNetworkFsType(type) ? 1 : 0;
}

// Refuses a name where TRV_NormalizeFileName would change it. The limit of 255 counts bytes, so
// 128 letters of two bytes each are too long.
int TRV_ValidateSafeFileName(const char* name)
{
    if (!name || !*name || strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || strlen(name) > 255)
        return 0;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return 0;
    }
    return 1;
}

// Tries the numbers from 1 to last and returns the first name that exists in none of the
// directories; one present in a single directory is passed over. The name is looked up, not
// reserved. number is set on success alone.
std::string TRV_FirstFreeName(const std::vector<std::string>& directories, uint32_t last,
                              const std::function<std::string(uint32_t)>& name, uint32_t* number)
{
    for (uint32_t n = 1; n <= last; ++n) {
        std::string candidate = name(n);
        // An empty name from the callback ends the search, like running out of numbers.
        if (candidate.empty())
            return std::string();
        const bool taken = std::any_of(directories.begin(), directories.end(), [&](const std::string& directory) {
            const std::string path = directory.empty() || directory.back() != '/' ? directory + "/" + candidate
                                                                                   : directory + candidate;
            return TRV_IsPathExists(path.c_str()) != 0;
        });
        if (!taken) {
            if (number)
                *number = n;
            return candidate;
        }
    }
    return std::string();
}

std::string TRV_UnescapeMountField(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Takes a backslash with three octal digits, the first at most 3, so the value fits a
        // byte. "\040" is 0*64 + 4*8 + 0 = 32, a space; anything else is copied unchanged.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
            text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
            out.push_back(static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0')));
            // Skips the digits, so a decoded backslash is not read again: "\134040" becomes the
            // four characters "\040", not a space.
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
