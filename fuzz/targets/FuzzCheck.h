// What every fuzz target shares: the check that stops on a broken invariant
// (the fuzzer and the replay test both see the abort) and the scratch file
// for readers that read from a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#define HBK_FUZZ_CHECK(condition)                                                                       \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            fprintf(stderr, "%s:%d: fuzz invariant broken: %s\n", __FILE__, __LINE__, #condition);      \
            abort();                                                                                    \
        }                                                                                               \
    } while (0)

namespace hbk_fuzz {

// The input as text: readers take zero-terminated text, so it ends at the
// first zero byte.
inline std::string AsText(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    return text.substr(0, text.find('\0'));
}

// A file of this process holding the input, for readers that read a path;
// removed by the destructor.
class ScratchFile {
public:
    ScratchFile(const uint8_t* data, size_t size)
    {
        const char* dir = getenv("TMPDIR");
        m_Path = std::string(dir && *dir ? dir : "/tmp") + "/hbk-fuzz-" + std::to_string(getpid()) + ".txt";
        FILE* file = fopen(m_Path.c_str(), "wb");
        m_Written = file && (size == 0 || fwrite(data, 1, size, file) == size);
        if (file && fclose(file) != 0)
            m_Written = false;
    }
    ~ScratchFile() { unlink(m_Path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    bool IsWritten() const { return m_Written; }
    const char* Path() const { return m_Path.c_str(); }

private:
    std::string m_Path;
    bool m_Written = false;
};

}  // namespace hbk_fuzz
