/*
 * Hands an entry to the installed sink and returns its result, or else writes it under a lock as
 * one openlog, syslog and closelog sequence with the caller's source as identity.
 */
#include "core/TRV_SystemLog.h"

#include <syslog.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::atomic<TRV_SystemLogSink> g_Sink{nullptr};
// openlog keeps the identity pointer: one entry at a time, with an identity
// that lives until the next.
std::mutex g_Lock;
std::string g_Identity;

int PriorityOf(uint32_t level)
{
    if (level >= 5)
        return LOG_ERR;
    if (level == 4)
        return LOG_WARNING;
    return LOG_INFO;
}

} // namespace

int TRV_SystemLog(const char* source, uint32_t eventId, uint32_t level, const char* text)
{
    if (!source || !text)
        return 0;
    // Loaded once into a local, so a sink removed by another thread between test and call cannot
    // turn this into a null call.
    if (TRV_SystemLogSink sink = g_Sink.load())
        return sink(source, eventId, level, text);
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Identity = source;
    openlog(g_Identity.c_str(), LOG_PID, LOG_DAEMON);
    if (eventId)
        syslog(LOG_DAEMON | PriorityOf(level), "[%u] %s", static_cast<unsigned>(eventId), text);
    else
        syslog(LOG_DAEMON | PriorityOf(level), "%s", text);
    closelog();
    return 1;
}

void TRV_SetSystemLogSink(TRV_SystemLogSink sink)
{
    g_Sink.store(sink);
}
