// Test helper: a fresh directory under /tmp (mkdtemp), removed with its
// contents when the object goes.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/hbk_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        m_Path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

    // Writes a file with the given bytes and gives its path.
    std::string WriteFile(const std::string& name, const std::string& content) const
    {
        std::string path = *this / name;
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }

    // Names in the directory (in its own order), to see that no temporary
    // file was left behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path, ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string m_Path;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sets a file's access and modification times to the same Unix time
// (whole seconds); false when they cannot be set.
inline bool SetUnixTimes(const std::string& path, int64_t seconds)
{
    const struct timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}
