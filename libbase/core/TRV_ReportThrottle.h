// TRV_ReportThrottle: keeps a flood of one kind of message (a failed login,
// one per attempt) from filling the logs. An event is noted with its key
// (the client's address): the first of a key in a minute is written, with
// the number of that key's events left unwritten since its last line; the
// others of that minute are only counted. At most a set number of lines
// are written a minute in all: beyond them, events of new keys are counted
// too, and the first event of the next minute brings one summary line of
// what went unwritten (events and keys). Report writes an event's lines
// so. Thread-safe; records bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "core/TRV_Reporter.h"

class TRV_ReportThrottle {
public:
    explicit TRV_ReportThrottle(uint32_t linesPerMinute = 10);

    struct Note {
        // Write the event's line now; *Repeated* of its key's events went
        // unwritten before it.
        bool Write = false;
        uint32_t Repeated = 0;
        // Not 0: write first the summary of the minute before, these
        // events of these keys went unwritten.
        uint32_t SummaryEvents = 0;
        uint32_t SummaryKeys = 0;
    };
    Note Take(const std::string& key);
    // Takes the key's event and writes what Take says through the reporter
    // (TRV_REPORT, the caller's position) at the level: first the summary
    // of the minute before, "<what>: N more from M addresses in the last
    // minute, not written one by one", then the event's line (format and
    // arguments), followed by " (and N more from this address since its
    // last line)" when its key's events went unwritten. 1 when the event's
    // line was written.
    int Report(const TRV_Reporter& reporter, uint32_t level, const std::string& key, const char* what,
               const char* format, ...) __attribute__((format(printf, 6, 7)));
    // Tests: the clock in milliseconds.
    void SetClock(std::function<int64_t()> milliseconds);

private:
    struct Record {
        int64_t Minute = -1;
        uint32_t Unwritten = 0;
        bool Counted = false;
    };
    int64_t Minute() const;

    const uint32_t m_LinesPerMinute;
    std::mutex m_Lock;
    std::map<std::string, Record> m_Records;
    int64_t m_Minute = -1;
    uint32_t m_Written = 0;
    uint32_t m_UnwrittenEvents = 0;
    uint32_t m_UnwrittenKeys = 0;
    std::function<int64_t()> m_Milliseconds;
};
