/*
 * Answers questions about network shares by reading the mount table: which host a mount comes
 * from, which mounts belong to a host, and where a "//host/share" path lies locally. ForEachMount
 * does the reading and hands each entry to a visitor, which filters it by file-system type and
 * source and keeps what it needs. Host names are checked first and compared as text, with no name
 * lookup. The one shared setting is the path of the table, copied under its lock before the table
 * is opened.
 */
#include "net/TRV_ShareMounts.h"

#include <arpa/inet.h>
#include <mntent.h>
#include <netinet/in.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>

#include "core/TRV_Errors.h"
#include "text/TRV_String.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDnsName(const std::string& name)
{
    std::string text = name;
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text.empty() || text.size() > 253)
        return false;
    size_t start = 0;
    // Including start == size makes an empty last label visible: "nas.." loses one dot above, and
    // the dot that is left leads to a label of length 0, which is refused. "nas." passes as "nas".
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        size_t length = end - start;
        // The length test comes first, so the first and last character are looked at only when the
        // label has some.
        if (length == 0 || length > 63 || text[start] == '-' || text[end - 1] == '-')
            return false;
        for (size_t i = start; i < end; ++i) {
            if (!IsLetterOrDigit(text[i]) && text[i] != '-')
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsAddress(std::string text)
{
    // Sized for an IPv6 address, which also holds an IPv4 one. The bytes are not used, only
    // whether the text parses.
    unsigned char address[sizeof(in6_addr)];
    if (inet_pton(AF_INET, text.c_str(), address) == 1)
        return true;
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    return inet_pton(AF_INET6, text.c_str(), address) == 1;
}

bool IsNetworkType(const char* type)
{
    for (const char* known : {"cifs", "smb3", "nfs", "nfs4", "fuse.sshfs"}) {
        if (strcmp(type, known) == 0)
            return true;
    }
    return false;
}

// "host:rest" or "[v6]:rest": the host, empty when there is none.
std::string HostBeforeColon(const std::string& text)
{
    // An IPv6 address has colons of its own, so the host ends at the bracket: "[fe80::1]:/export"
    // gives "[fe80::1]", brackets kept, where the first colon would cut it to "[fe80".
    if (!text.empty() && text.front() == '[') {
        size_t close = text.find(']');
        return close != std::string::npos && close + 1 < text.size() && text[close + 1] == ':'
                   ? text.substr(0, close + 1)
                   : std::string();
    }
    size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : text.substr(0, colon);
}

std::string WithoutBrackets(const char* host)
{
    std::string text = host;
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        return text.substr(1, text.size() - 2);
    return text;
}

// Guards g_Table, in which an empty string stands for the system's table.
std::mutex g_TableLock;
std::string g_Table;

// Calls the visitor with every entry of the mount table; 1, or 0 with the
// error when the table cannot be read.
int ForEachMount(const std::function<void(const mntent&)>& visit, uint32_t* error)
{
    std::string path;
    {
        // Held only for the copy, so visitors run without the lock.
        std::lock_guard<std::mutex> guard(g_TableLock);
        path = g_Table.empty() ? "/proc/self/mounts" : g_Table;
    }
    // The 'e' opens the file close-on-exec, so programs started meanwhile do not inherit it.
    FILE* table = setmntent(path.c_str(), "re");
    if (!table) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    mntent entry;
    char buffer[3 * 4096];
    // The strings of an entry lie in the buffer, which the next round overwrites: a visitor has to
    // copy what it wants to keep. getmntent_r also decodes the table's escapes, such as \040 for a
    // space.
    while (getmntent_r(table, &entry, buffer, sizeof(buffer)))
        visit(entry);
    endmntent(table);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

// The '/'-separated parts of a share path or mount source, without empty
// ones: host, share, then the directories.
std::vector<std::string> SharePathParts(std::string text)
{
    std::vector<std::string> parts;
    // Skips the leading "//" unchecked, so callers test the text with IsSharePath first.
    // "//nas//data/docs/" gives nas, data, docs.
    size_t start = 2;
    while (start < text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsSharePath(const char* path)
{
    // Each test guards the next, so a short string is not read past its end. Only forward slashes
    // count here; mount sources have their backslashes turned before they are tested.
    return path && path[0] == '/' && path[1] == '/' && path[2] && path[2] != '/';
}

}  // namespace

void TRV_SetShareMountTable(const char* path)
{
    std::lock_guard<std::mutex> guard(g_TableLock);
    g_Table = path ? path : "";
}

std::string TRV_GetSharePathRoot(const char* path)
{
    if (!IsSharePath(path))
        return std::string();
    const std::vector<std::string> parts = SharePathParts(path);
    // "//nas/data/docs" gives "//nas/data"; "//nas" has no share and gives an empty string.
    return parts.size() < 2 ? std::string() : "//" + parts[0] + "/" + parts[1];
}

std::string TRV_ShareNotMountedText(const char* path)
{
    const std::string root = TRV_GetSharePathRoot(path);
    // For a path that is no share the root is empty: rfind gives npos, adding 1 wraps to 0, and
    // the share is empty too.
    const std::string share = root.substr(root.rfind('/') + 1);
    return "The network share " + root +
           " is not mounted on this computer, and a share is read through its mount point.\n"
           "Mount it first, for example:\n"
           "    sudo mount -t cifs " + root + " /mnt/" + share + " -o credentials=/etc/harbrook/" + share + ".cred\n"
           "(or with an /etc/fstab entry, or Connect Network Drive on the server), then add the directory again.";
}

int TRV_ResolveShareMount(const char* path, char* buffer, uint32_t capacity, uint32_t* error)
{
    // Emptied before the checks, so a usable buffer holds an empty string after every failure.
    if (buffer && capacity)
        *buffer = '\0';
    const std::vector<std::string> wanted = IsSharePath(path) ? SharePathParts(path) : std::vector<std::string>();
    if (!buffer || !capacity || wanted.size() < 2 || !TRV_IsValidHostName(wanted[0].c_str())) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    std::string bestPoint;
    size_t bestLength = 0;
    const int read = ForEachMount(
        [&](const mntent& entry) {
            if (strcmp(entry.mnt_type, "cifs") != 0 && strcmp(entry.mnt_type, "smb3") != 0)
                return;
            std::string source = entry.mnt_fsname;
            for (char& c : source) {
                if (c == '\\')
                    c = '/';
            }
            if (!IsSharePath(source.c_str()))
                return;
            const std::vector<std::string> mounted = SharePathParts(source);
            // A source longer than the wanted path cannot contain it. Only a longer match replaces
            // the best one, so of two equally long sources the first in the table stays.
            if (mounted.size() < 2 || mounted.size() > wanted.size() || mounted.size() <= bestLength)
                return;
            for (size_t i = 0; i < mounted.size(); ++i) {
                // Only the host may stand in brackets; in a share or directory name they are
                // ordinary characters and are compared.
                const std::string a = i == 0 ? WithoutBrackets(mounted[i].c_str()) : mounted[i];
                const std::string b = i == 0 ? WithoutBrackets(wanted[i].c_str()) : wanted[i];
                if (!TRV_StrCompareNoCase(a.c_str(), b.c_str()))
                    return;
            }
            bestPoint = entry.mnt_dir;
            bestLength = mounted.size();
        },
        error);
    if (!read)
        return 0;
    if (!bestLength) {
        SetError(error, TRV_ERR_NOT_FOUND);
        return 0;
    }
    std::string resolved = bestPoint;
    // Appends what the mounted source does not cover. For "//nas/data/docs/a", with "//nas/data"
    // on /mnt/data and "//nas/data/docs" on /mnt/docs, the second wins with 3 parts and the result
    // is "/mnt/docs/a". The slash test avoids a double one when the mount point is "/".
    for (size_t i = bestLength; i < wanted.size(); ++i)
        resolved += (resolved.empty() || resolved.back() != '/' ? "/" : "") + wanted[i];
    if (!TRV_StrnCpy(buffer, resolved.c_str(), capacity)) {
        *buffer = '\0';
        SetError(error, TRV_ERR_PATH_TOO_LONG);
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_IsValidHostName(const char* host)
{
    if (!host || !*host)
        return 0;
    std::string text = host;
    return IsAddress(text) || IsDnsName(text) ? 1 : 0;
}

int TRV_GetShareMountHost(const char* fsType, const char* source, char* buffer, uint32_t capacity)
{
    if (buffer && capacity)
        *buffer = '\0';
    if (!fsType || !source || !buffer || !capacity || !IsNetworkType(fsType))
        return 0;
    std::string text = source;
    std::string host;
    // Each family writes its source differently: SMB puts the host between "//" and the next
    // slash, sshfs may put a user before it, and NFS starts with it.
    if (strcmp(fsType, "cifs") == 0 || strcmp(fsType, "smb3") == 0) {
        for (char& c : text) {
            if (c == '\\')
                c = '/';
        }
        if (text.compare(0, 2, "//") == 0) {
            size_t end = text.find('/', 2);
            host = text.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        }
    } else if (strcmp(fsType, "fuse.sshfs") == 0) {
        // "ann@nas:/home" is cut to "nas:/home" and gives "nas"; without a user the text is used
        // as it is.
        size_t at = text.find('@');
        host = HostBeforeColon(at == std::string::npos ? text : text.substr(at + 1));
    } else {
        host = HostBeforeColon(text);
    }
    // A host too long for the buffer counts as none, so a shortened name is not compared with a
    // real one.
    if (host.empty() || !TRV_StrnCpy(buffer, host.c_str(), capacity)) {
        *buffer = '\0';
        return 0;
    }
    return 1;
}

int TRV_GetHostShareMounts(const char* host, std::vector<std::string>* mountPoints, uint32_t* error)
{
    if (!mountPoints || !TRV_IsValidHostName(host)) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    // Shared by all visits; TRV_GetShareMountHost empties it at the start of each call, so no host
    // carries over from the entry before.
    char mountHost[1024];
    return ForEachMount(
        [&](const mntent& entry) {
            // Brackets are taken off both sides because NFS sources carry them and the caller may
            // not. The rest is text: "::1" does not match "0:0:0:0:0:0:0:1", nor a name its
            // address. Matches are appended to what the list already holds.
            if (TRV_GetShareMountHost(entry.mnt_type, entry.mnt_fsname, mountHost, sizeof(mountHost)) &&
                TRV_StrCompareNoCase(WithoutBrackets(mountHost).c_str(), WithoutBrackets(host).c_str()))
                mountPoints->push_back(entry.mnt_dir);
        },
        error);
}
