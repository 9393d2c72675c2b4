// Test helper: collects every reported message while it lives.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/TRV_Reporter.h"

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
        for (const Message& m : Messages()) {
            if (m.Text.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    mutable std::mutex m_Lock;
    std::vector<Message> m_Messages;
    TRV_ReportSink m_Previous;
};
