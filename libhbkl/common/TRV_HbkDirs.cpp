/*
 * Finds the product's directories and documents by trying places in a fixed order, and joins file
 * names to directories under a check. In the directory searches an empty string means that nothing
 * was found yet, and each further place is tried only while it stays empty, so an environment
 * variable wins over the rest. Results leave through CopyOut, which writes a path whole or leaves
 * an empty buffer by way of Fail. No result is kept between calls, so a changed environment or
 * directory shows at the next call.
 */
#include "common/TRV_HbkDirs.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

int Fail(char* buffer, uint32_t capacity)
{
    if (buffer && capacity > 0)
        buffer[0] = '\0';
    return 0;
}

int CopyOut(const std::string& text, char* buffer, uint32_t capacity)
{
    // A path is never cut, as a shortened one would name another place. The terminator counts too:
    // the 19 bytes of "/usr/share/harbrook" need a capacity of 20.
    if (!buffer || capacity == 0 || text.size() >= capacity)
        return Fail(buffer, capacity);
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

// An empty result stands for a path that could not be normalised, which the callers treat like a
// missing one.
std::string Normal(const char* path)
{
    char normal[TRV_MAX_PATH];
    return TRV_NormalizePath(path, normal, sizeof(normal), 1) ? std::string(normal) : std::string();
}

// The value of an environment variable naming a directory; empty when unset.
std::string FromEnvironment(const char* name)
{
    const char* value = getenv(name);
    // A variable set to "" counts as unset. The directory is not tested for existence, so a set
    // variable decides even when nothing is there.
    return value && *value ? Normal(value) : std::string();
}

std::string ProgramDir()
{
    char exe[TRV_MAX_PATH];
    char dir[TRV_MAX_PATH];
    if (!TRV_GetExeFileName(exe, sizeof(exe)) || !exe[0] || !TRV_GetDirName(exe, dir, sizeof(dir)))
        return std::string();
    return dir;
}

bool HasSubDir(const std::string& dir, const char* name)
{
    // The root already ends in a slash, so joining it the usual way would give "//plugins".
    return TRV_IsDirExists((dir == "/" ? dir + name : dir + "/" + name).c_str()) != 0;
}

// Lexical canonical form: normalised, "." dropped, ".." taking away the
// component before it (never above the root). Empty for a relative path.
std::string Canonical(const char* path)
{
    std::string normal = Normal(path);
    if (normal.empty() || normal[0] != '/')
        return std::string();
    std::vector<std::string> parts;
    size_t pos = 1;
    // Walks the components between slashes: "/a/./b/../c" collects a and b, drops b at ".." and
    // ends as "/a/c". Empty parts from doubled slashes are skipped.
    while (pos <= normal.size()) {
        size_t end = normal.find('/', pos);
        if (end == std::string::npos)
            end = normal.size();
        std::string part = normal.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    // No component left means the root itself, which must stay distinct from the empty string that
    // marks failure.
    return out.empty() ? "/" : out;
}

}  // namespace

int TRV_HbkGetDataDir(char* buffer, uint32_t capacity)
{
    std::string dir = FromEnvironment(TRV_HBK_DATA_DIR_ENV);
#ifdef HBK_BIN_TO_DATA_DIR
    // An installed program: the data directory of its own installation
    // (<prefix>/bin -> <prefix>/share/harbrook), whatever the prefix.
    if (dir.empty()) {
        const std::string program = ProgramDir();
        const std::string installed =
            program.empty() ? std::string() : Canonical((program + "/" HBK_BIN_TO_DATA_DIR).c_str());
        // The "plugins" subdirectory is the sign that this is a data directory; without it the
        // search goes on.
        if (!installed.empty() && HasSubDir(installed, "plugins"))
            dir = installed;
    }
#endif
    if (dir.empty() && TRV_IsDirExists(TRV_HBK_INSTALL_DATA_DIR))
        dir = TRV_HBK_INSTALL_DATA_DIR;
#ifdef HBK_BUILD_DATA_DIR
    // A build run from its tree: the data directory the build was configured
    // with, wherever the build tree itself lies.
    if (dir.empty() && HasSubDir(HBK_BUILD_DATA_DIR, "plugins"))
        dir = HBK_BUILD_DATA_DIR;
#endif
    if (dir.empty()) {
        dir = ProgramDir();
        if (dir.empty())
            return Fail(buffer, capacity);
    }
    return CopyOut(dir, buffer, capacity);
}

int TRV_HbkFindDocument(const char* name, char* buffer, uint32_t capacity, std::string* places)
{
    std::vector<std::string> dirs;
#ifdef HBK_BIN_TO_DOC_DIR
    const std::string program = ProgramDir();
    const std::string installed =
        program.empty() ? std::string() : Canonical((program + "/" HBK_BIN_TO_DOC_DIR).c_str());
    if (!installed.empty())
        dirs.push_back(installed);
#endif
    // A program installed under /usr has this same directory as its own, and the comparison keeps
    // it from being searched and listed twice.
    if (dirs.empty() || dirs.back() != TRV_HBK_INSTALL_DOC_DIR)
        dirs.emplace_back(TRV_HBK_INSTALL_DOC_DIR);
#ifdef HBK_BUILD_SOURCE_DIR
    dirs.emplace_back(HBK_BUILD_SOURCE_DIR "/docs");
    dirs.emplace_back(HBK_BUILD_SOURCE_DIR);
#endif
    // Filled before the search and before the name is judged, so the caller can name the places
    // even when the result is 0.
    if (places) {
        places->clear();
        for (const std::string& dir : dirs)
            *places += (places->empty() ? "" : ", ") + dir;
    }
    // Judged before joining, since a name with a slash could lead out of the listed directories.
    if (TRV_HbkIsSafeName(name)) {
        for (const std::string& dir : dirs) {
            const std::string path = (dir == "/" ? dir : dir + "/") + name;
            // The first hit ends the search, even if its path then does not fit; later places are
            // not tried in its stead.
            if (TRV_IsFileExists(path.c_str()))
                return CopyOut(path, buffer, capacity);
        }
    }
    return Fail(buffer, capacity);
}

int TRV_HbkGetConfDir(char* buffer, uint32_t capacity)
{
    std::string dir = FromEnvironment(TRV_HBK_CONF_DIR_ENV);
    if (dir.empty() && TRV_IsDirExists(TRV_HBK_INSTALL_CONF_DIR))
        dir = TRV_HBK_INSTALL_CONF_DIR;
    if (dir.empty())
        dir = ProgramDir();
    return dir.empty() ? Fail(buffer, capacity) : CopyOut(dir, buffer, capacity);
}

int TRV_HbkGetStateDir(char* buffer, uint32_t capacity)
{
    std::string dir = FromEnvironment(TRV_HBK_STATE_DIR_ENV);
    // The default is taken without testing that it exists, so 0 is given only when the path does
    // not fit.
    return CopyOut(dir.empty() ? std::string(TRV_HBK_INSTALL_STATE_DIR) : dir, buffer, capacity);
}

int TRV_HbkIsSafeName(const char* name)
{
    return TRV_ValidateSafeFileName(name);
}

int TRV_HbkBuildSafePath(const char* directory, const char* name, char* buffer, uint32_t capacity)
{
    if (!TRV_HbkIsSafeName(name) || !directory)
        return Fail(buffer, capacity);
    std::string base = Canonical(directory);
    if (base.empty())
        return Fail(buffer, capacity);
    std::string path = Canonical((base + "/" + name).c_str());
    // The closing slash makes the comparison end at a component border, so "/data" does not match
    // "/database/x". For "/var/lib" and "a.txt" the prefix has 9 bytes, and the path must start
    // with it, be longer and hold no further slash from byte 9 on.
    std::string prefix = base == "/" ? base : base + "/";
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0 ||
        path.find('/', prefix.size()) != std::string::npos)
        return Fail(buffer, capacity);
    return CopyOut(path, buffer, capacity);
}
