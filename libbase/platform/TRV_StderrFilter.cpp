#include "platform/TRV_StderrFilter.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

std::mutex g_FilterLock;
constexpr size_t kMaxHeld = 100;

// The stream that stands for stderr while a filter lives. It is made once
// and never closed: a thread that took the stream just before a filter
// ended still writes through it, and its lines go on to standard error.
FILE* g_Own = nullptr;
FILE* g_Real = nullptr;
std::atomic<TRV_StderrFilter*> g_Active{nullptr};
// The line being written (the stream's own lock guards it).
std::string g_Partial;

}  // namespace

TRV_StderrFilter::TRV_StderrFilter(std::initializer_list<const char*> prefixes)
    : m_Lock(g_FilterLock), m_Prefixes(prefixes.begin(), prefixes.end())
{
    if (!g_Own) {
        cookie_io_functions_t functions{};
        functions.write = &TRV_StderrFilter::Write;
        g_Own = fopencookie(nullptr, "w", functions);
        if (!g_Own)
            return;
        // Each line passes as soon as it ends.
        setvbuf(g_Own, nullptr, _IOLBF, 0);
    }
    fflush(stderr);
    g_Real = stderr;
    g_Active.store(this);
    stderr = g_Own;
    m_Own = g_Own;
}

TRV_StderrFilter::~TRV_StderrFilter()
{
    if (!m_Own)
        return;
    stderr = g_Real;
    fflush(m_Own);
    flockfile(m_Own);
    if (!g_Partial.empty()) {
        Line(g_Partial);
        g_Partial.clear();
    }
    g_Active.store(nullptr);
    funlockfile(m_Own);
}

ssize_t TRV_StderrFilter::Write(void* /*cookie*/, const char* data, size_t size)
{
    // The writer's errno is the library's reason: it stays as it was.
    const int saved = errno;
    TRV_StderrFilter* filter = g_Active.load();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            g_Partial.push_back(data[i]);
            continue;
        }
        if (filter)
            filter->Line(g_Partial);
        else
            fprintf(g_Real, "%s\n", g_Partial.c_str());
        g_Partial.clear();
    }
    errno = saved;
    return static_cast<ssize_t>(size);
}

void TRV_StderrFilter::Line(const std::string& line)
{
    for (const std::string& prefix : m_Prefixes) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            if (m_Held.size() < kMaxHeld)
                m_Held.push_back(line);
            return;
        }
    }
    fprintf(g_Real, "%s\n", line.c_str());
}
