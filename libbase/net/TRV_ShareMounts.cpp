#include "net/TRV_ShareMounts.h"

#include <arpa/inet.h>
#include <mntent.h>
#include <netinet/in.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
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
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string::npos)
            end = text.size();
        size_t length = end - start;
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

}  // namespace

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
        size_t at = text.find('@');
        host = HostBeforeColon(at == std::string::npos ? text : text.substr(at + 1));
    } else {
        host = HostBeforeColon(text);
    }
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
    FILE* table = setmntent("/proc/self/mounts", "re");
    if (!table) {
        SetError(error, TRV_TranslateOsError(errno));
        return 0;
    }
    mntent entry;
    char buffer[3 * 4096];
    char mountHost[1024];
    while (getmntent_r(table, &entry, buffer, sizeof(buffer))) {
        if (TRV_GetShareMountHost(entry.mnt_type, entry.mnt_fsname, mountHost, sizeof(mountHost)) &&
            TRV_StrCompareNoCase(WithoutBrackets(mountHost).c_str(), WithoutBrackets(host).c_str()))
            mountPoints->push_back(entry.mnt_dir);
    }
    endmntent(table);
    SetError(error, TRV_ERR_NONE);
    return 1;
}
