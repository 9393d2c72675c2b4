// The message log: the program's recent messages (debug, information,
// warning, error) in a bounded ring in memory, oldest first. The server feeds
// every reporter message into one log (AddMessage is its reporter callback)
// and may append each to a daily message file; clients fetch windows of it as
// configuration objects; the GUI keeps its own. Messages come from any
// thread: every change and every walk runs under the log's lock (an event
// used as a lock). The log owns its message blocks (malloc); it is not copied.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_ErrorDescr.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;
class TRV_HbkConfigUserBase;

class TRV_HbkLog : public TRV_Object {
public:
    // The option is kept and not read by the log. Valid once the lock was made.
    TRV_HbkLog(TRV_HbkConfigUserBase* userConfig, uint32_t maxMessages, int option);
    ~TRV_HbkLog() override;
    TRV_HbkLog(const TRV_HbkLog&) = delete;
    TRV_HbkLog& operator=(const TRV_HbkLog&) = delete;

    // Appends a copy of the record as the newest message; when the log is
    // full the oldest message goes and its block is reused. id TRV_NO_ID
    // takes the next id, any other id is used as given. A level-5 message
    // raises the error count. With save set and the user's "save message
    // logs" on, the message is also appended to the daily message file
    // (a failure there is reported and does not undo the addition).
    // 1, or 0 when no block can be had.
    int AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id, int save);
    // Adds a message of the level with the current date and time and the
    // next id (the oldest goes when the log is full). The named form stores
    // the name on the message's list item and refuses an empty name.
    int PushMessage(uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    int PushMessage(const char* name, uint32_t level, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // Removes the oldest message and hands its block to the caller, who
    // frees it with free(); 0 for an empty log.
    int PopMessage(tagTRV_ERROR_DESCR** record);
    // Copies the oldest message whose id is above afterId and whose level is
    // level (any level for TRV_NO_ID); 0 when there is none.
    int GetNextMessage(uint32_t afterId, uint32_t level, tagTRV_ERROR_DESCR* record);
    // Copies the message at the position (0 = oldest); 0 past the end.
    int GetMessageByPos(uint32_t position, tagTRV_ERROR_DESCR* record);
    // Frees every message; ids restart at 0, the error count is 0, the last
    // id TRV_NO_ID and the session id grows by one. 1.
    int Clear();

    // Prints every message but debug ones to standard output; 1.
    int Show();
    // Writes every message, one line each, to a new file at the path
    // (through a temporary file renamed over it); 0 with a report.
    int SaveTextReport(const char* path);
    // Adds one field per chosen message, named by its id, valued
    // "level date time text", oldest first: nothing for an empty log; with
    // count below the number of messages the newest and the count messages
    // before it; else all (afterId TRV_NO_ID) or those with an id above
    // afterId. 1.
    int Serialize(TRV_ConfigObj* object, uint32_t count, uint32_t afterId);
    // Clears the log and adds every field of the object as a message with
    // its id; fields without text are skipped. 0 on a malformed field (the
    // messages read before it stay).
    int Deserialize(const TRV_ConfigObj* object);
    // Saves every message as a configuration object "Report" (sealed file).
    int SaveQlyReport(const char* path);
    // Sum of (text length + 3) over the messages.
    uint32_t GetDataLength();
    // Writes "%s\n" per message text into the buffer (terminated); 0 with a
    // report when GetDataLength exceeds the length.
    int FillBuffer(char* buffer, uint32_t length);

    // " D ", " I ", " W ", "ERR" for levels 2 to 5, "UNN" for any other.
    static const char* GetLevelTag(uint32_t level);

    uint32_t GetMessageCount();
    uint32_t GetMaxMessages() const { return m_MaxMessages; }
    uint32_t GetErrorCount();
    // Id of the newest message, TRV_NO_ID when there is none.
    uint32_t GetLastMessageId();
    // Grows by one at every Clear (starts at TRV_NO_ID), so that a client
    // can tell its window went stale.
    uint32_t GetSessionId();
    int GetOption() const { return m_Option; }

protected:
    // Appends the message to the daily file of the user's message directory;
    // 0 with the failure text in *failure (reported by the caller once the
    // lock is released, since the reporter may feed this very log).
    int SaveMessageLog(const tagTRV_ERROR_DESCR* record, std::string* failure);

private:
    using Node = TRV_ListItem<tagTRV_ERROR_DESCR*>;

    int Lock();
    void Unlock();
    // Appends under the lock already held; *failure gets a report text.
    int AddLocked(const tagTRV_ERROR_DESCR* record, uint32_t id, const char* name, std::string* failure);
    void ClearLocked();
    int PushMessageV(const char* name, uint32_t level, const char* format, va_list args);

    TRV_HbkConfigUserBase* m_UserConfig;
    TRV_List<tagTRV_ERROR_DESCR*> m_List;
    uint32_t m_MaxMessages;
    uint32_t m_ErrorCount = 0;
    uint32_t m_LastId = TRV_NO_ID;
    uint32_t m_SessionId = TRV_NO_ID;
    int m_Option;
    TRV_Event m_Lock;
};
