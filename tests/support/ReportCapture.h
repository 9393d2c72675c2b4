// Test helper: collects every reported message while it lives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"

// Puts its own sink in place of the current report sink and stores a copy of each message under
// one mutex, without passing it on to the sink it replaced. Readers take the same mutex, so
// reports may come from other threads meanwhile. Captures that overlap must end in reverse order,
// since each restores the sink it found.
class ReportCapture {
public:
    struct Message {
        uint32_t Level;
        std::string File;
        std::string Text;
    };

    ReportCapture()
    {
        m_Previous = TRV_SetReportSink([this](const tagTRV_REPORT_MESSAGE& m) {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Messages.push_back({m.Level, m.File, m.Text});
            m_Added.notify_all();
        });
    }
    ~ReportCapture() { TRV_SetReportSink(m_Previous); }

    std::vector<Message> Messages() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Messages;
    }

    bool Contains(const std::string& text) const
    {
        // Searches a copy: Messages() has released the lock by then, and calling it with m_Lock
        // held would deadlock, as the mutex is not recursive.
        for (const Message& m : Messages()) {
            if (m.Text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    // The texts of the messages holding the text, in their order.
    std::vector<std::string> Holding(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const Message& m : Messages()) {
            if (m.Text.find(text) != std::string::npos)
                found.push_back(m.Text);
        }
        return found;
    }

    // Waits (bounded) until a message holding the text arrives; the
    // messages before skip are not looked at.
    bool WaitFor(const std::string& text, int milliseconds, size_t skip = 0) const
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Added.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
            // A Count() of 3 taken before an action and given as skip starts at index 3, the first
            // message added since; with none added yet, the wait goes on.
            for (size_t i = skip; i < m_Messages.size(); i++) {
                if (m_Messages[i].Text.find(text) != std::string::npos)
                    return true;
            }
            return false;
        });
    }
    size_t Count() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Messages.size();
    }

private:
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Added;
    std::vector<Message> m_Messages;
    TRV_ReportSink m_Previous;
};
