#include "fs/TRV_AbsolutePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The canonical form of a directory (the part that exists resolved), or
// its plain normal form when it cannot be had.
std::filesystem::path CanonicalDirectory(const std::filesystem::path& directory)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(directory, error);
    return error ? directory.lexically_normal() : canonical;
}

}  // namespace

int TRV_GetAbsolutePath(const char* path, char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    buffer[0] = '\0';
    if (!path || !*path)
        return 0;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return 0;
    // "dir/" names the directory as "dir" does.
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    absolute = text;
    const std::filesystem::path name = absolute.filename();
    std::filesystem::path result;
    // "lnk/." and "lnk/sub/.." end in the link "lnk" as "lnk" does: taken
    // lexically, a last name that is a link stays that link.
    const std::filesystem::path lexical = absolute.lexically_normal();
    std::string lexicalText = lexical.string();
    while (lexicalText.size() > 1 && lexicalText.back() == '/')
        lexicalText.pop_back();
    struct stat st {};
    if ((name == "." || name == "..") && lexicalText.size() > 1 && lstat(lexicalText.c_str(), &st) == 0 &&
        S_ISLNK(st.st_mode)) {
        const std::filesystem::path linkPath = lexicalText;
        result = CanonicalDirectory(linkPath.parent_path()) / linkPath.filename();
    } else if (name.empty() || name == "." || name == ".." || absolute == absolute.root_path()) {
        // No last name of its own: the whole path is a directory to resolve.
        result = CanonicalDirectory(absolute);
    } else {
        result = CanonicalDirectory(absolute.parent_path()) / name;
    }
    text = result.string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text.size() + 1 > capacity)
        return 0;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}

int TRV_GetCurrentDirectory(char* buffer, uint32_t capacity)
{
    if (!buffer || !capacity)
        return 0;
    if (!getcwd(buffer, capacity)) {
        buffer[0] = '\0';
        return 0;
    }
    return 1;
}
