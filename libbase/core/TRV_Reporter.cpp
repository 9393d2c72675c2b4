/*
 * Formats a report and hands it to the process-wide sink, or to stderr when none is set, then to
 * the calling thread's tap. The level is tested first, so a dropped message costs no formatting.
 * The sink is shared and guarded by a mutex; the tap belongs to one thread and needs none.
 */
#include "core/TRV_Reporter.h"

#include <cstdarg>
#include <cstdio>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::mutex g_sinkLock;
TRV_ReportSink g_sink;
std::atomic<uint32_t> g_level{TRV_LEVEL_INFO};
thread_local TRV_ReportSink t_tap;
thread_local bool t_inTap = false;

const char* BaseName(const char* path)
{
    const char* name = path;
    for (const char* p = path; p && *p; ++p) {
        if (*p == '/')
            name = p + 1;
    }
    return name ? name : "";
}

}  // namespace

TRV_Reporter TRV_GetReportFunction(const char* file, int line)
{
    return TRV_Reporter(file, line);
}

void TRV_Reporter::operator()(uint32_t level, const char* format, ...) const
{
    if (level < g_level.load(std::memory_order_relaxed) || !format)
        return;

    char small[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args; the copy serves a second pass for long texts.
    va_copy(copy, args);
    int needed = vsnprintf(small, sizeof(small), format, args);
    va_end(args);
    std::vector<char> large;
    const char* text = small;
    // The result leaves out the terminator: 1023 characters fit, 1024 need the large buffer.
    if (needed >= static_cast<int>(sizeof(small))) {
        large.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(large.data(), large.size(), format, copy);
        text = large.data();
    } else if (needed < 0) {
        text = format;
    }
    va_end(copy);

    tagTRV_REPORT_MESSAGE message{level, BaseName(m_File), m_Line, text};
    {
        // Held while the sink runs, so messages reach it one at a time. A sink must not report or
        // call TRV_SetReportSink itself: the mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_sinkLock);
        if (g_sink) {
            g_sink(message);
        } else {
            TRV_WriteReportDefault(message);
        }
    }
    // A message reported from inside the tap reaches the sink but does not enter the tap again.
    if (t_tap && !t_inTap) {
        t_inTap = true;
        t_tap(message);
        t_inTap = false;
    }
}

// Affects the calling thread alone; give the returned tap back to restore it.
TRV_ReportSink TRV_SetThreadReportTap(TRV_ReportSink tap)
{
    TRV_ReportSink previous = std::move(t_tap);
    t_tap = std::move(tap);
    return previous;
}

void TRV_WriteReportDefault(const tagTRV_REPORT_MESSAGE& message)
{
    fprintf(stderr, "%s %s (%s:%d)\n", TRV_GetReportLevelTag(message.Level), message.Text, message.File,
            message.Line);
}

TRV_ReportSink TRV_SetReportSink(TRV_ReportSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkLock);
    TRV_ReportSink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void TRV_SetReportLevel(uint32_t level)
{
    g_level.store(level, std::memory_order_relaxed);
}

uint32_t TRV_GetReportLevel()
{
    return g_level.load(std::memory_order_relaxed);
}

const char* TRV_GetReportLevelTag(uint32_t level)
{
    switch (level) {
    case TRV_LEVEL_DEBUG:
        return " D ";
    case TRV_LEVEL_INFO:
        return " I ";
    case TRV_LEVEL_WARNING:
        return " W ";
    default:
        return "ERR";
    }
}
