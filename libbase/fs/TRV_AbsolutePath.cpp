#include "fs/TRV_AbsolutePath.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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
    std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    std::string text = error ? absolute.lexically_normal().string() : canonical.string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (text.size() + 1 > capacity)
        return 0;
    memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}
