/*
 * Decides for each event whether its line is written or merely counted. Take does the counting
 * under the lock and returns a Note; Report turns that Note into lines after the lock is released,
 * so the reporter never runs under it.
 */
#include "core/TRV_ReportThrottle.h"

#include <cstdarg>

#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// Keys kept at most (the table is emptied beyond).
constexpr size_t kMaxRecords = 10000;

}  // namespace

TRV_ReportThrottle::TRV_ReportThrottle(uint32_t linesPerMinute) : m_LinesPerMinute(linesPerMinute) {}

void TRV_ReportThrottle::SetClock(std::function<int64_t()> milliseconds)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Milliseconds = std::move(milliseconds);
}

// Reads the replaceable clock, so the caller must hold m_Lock.
int64_t TRV_ReportThrottle::Minute() const
{
    const int64_t ms = m_Milliseconds ? m_Milliseconds() : static_cast<int64_t>(TRV_GetTickCountUs() / 1000);
    return ms / 60000;
}

TRV_ReportThrottle::Note TRV_ReportThrottle::Take(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    Note note;
    const int64_t minute = Minute();
    // The summary waits for the next event, however late. With a limit of 10 and 25 keys of one
    // event each, it tells of 15 events from 15 keys.
    if (minute != m_Minute) {
        note.SummaryEvents = m_UnwrittenEvents;
        note.SummaryKeys = m_UnwrittenKeys;
        m_Minute = minute;
        m_Written = 0;
        m_UnwrittenEvents = 0;
        m_UnwrittenKeys = 0;
        for (auto& [name, record] : m_Records)
            record.Counted = false;
    }
    // Emptying the table forgets which keys had their line this minute; m_Written still limits the
    // total.
    if (m_Records.size() >= kMaxRecords && !m_Records.count(key))
        m_Records.clear();
    Record& record = m_Records[key];
    // A new record's Minute is -1, so a new key passes the first test.
    if (record.Minute != minute && m_Written < m_LinesPerMinute) {
        ++m_Written;
        note.Write = true;
        note.Repeated = record.Unwritten;
        record.Unwritten = 0;
        record.Minute = minute;
        return note;
    }
    ++record.Unwritten;
    ++m_UnwrittenEvents;
    // Counts a key once a minute, however many events it has.
    if (!record.Counted) {
        record.Counted = true;
        ++m_UnwrittenKeys;
    }
    return note;
}

int TRV_ReportThrottle::Report(const TRV_Reporter& reporter, uint32_t level, const std::string& key, const char* what,
                               const char* format, ...)
{
    const Note note = Take(key);
    if (note.SummaryEvents)
        reporter(level, "%s: %u more from %u addresses in the last minute, not written one by one", what,
                 note.SummaryEvents, note.SummaryKeys);
    if (!note.Write)
        return 0;
    va_list args;
    va_start(args, format);
    const std::string line = TRV_FormatStringV(format, args);
    va_end(args);
    if (note.Repeated)
        reporter(level, "%s (and %u more from this address since its last line)", line.c_str(), note.Repeated);
    else
        reporter(level, "%s", line.c_str());
    return 1;
}
