// The message log of a network search: the search's workers add messages
// (date, time, level 2 to 5, the network resource concerned and the text)
// while the GUI's log viewer reads them. The Ready event is the log's lock
// (Wait(TRV_INFINITE) acquires, Set releases; set once the log is built):
// AddMessage, ClearAll and Save take it themselves, a reader walking the
// messages takes it around the walk. Each message is listed under a running
// id (1, 2, ...); the log owns its messages. Not copied by value.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "text/TRV_DateTime.h"
#include "threads/TRV_Event.h"

struct tagTRV_NET_ENUM_MESSAGE {
    tagTRV_DATE Date;
    tagTRV_TIME Time;
    uint32_t Level;  // 2 debug, 3 information, 4 warning, 5 error
    char Resource[TRV_MAX_NAME];
    char Message[TRV_MAX_NAME];
};

class TRV_NetEnumLog : public TRV_List<tagTRV_NET_ENUM_MESSAGE*> {
public:
    TRV_NetEnumLog();
    ~TRV_NetEnumLog() override;

    TRV_Event* GetReady() { return &m_Ready; }
    // Messages of level 5 added since the last ClearAll.
    uint32_t GetErrorCount() const { return m_ErrorCount; }
    // Id of the newest message, 0 when there is none.
    uint32_t GetLastMessageId() const { return m_LastMessageId; }

    // Adds a message stamped with the current local date and time; texts are
    // cut to their fields. 0 when memory runs out.
    int AddMessage(uint32_t level, const char* resource, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    int ClearAll();
    // Writes the log as text, one line per message: "YYYY-MM-DD hh:mm:ss
    // <level tag> <resource>: <message>", through a temporary file renamed
    // over the path. 0 with the error number (reported) when it cannot.
    int Save(const char* path, uint32_t* error = nullptr);

private:
    TRV_Event m_Ready;
    uint32_t m_ErrorCount = 0;
    uint32_t m_LastMessageId = 0;
};
