/*
 * Collects a network search's messages from several threads and writes them to a text file. The
 * Ready event serves as the lock around the list, the error count and the last id, so every path
 * that acquires it must set it again, or all later callers wait forever. Messages are allocated
 * singly and belong to the list once added.
 */
#include "net/TRV_NetEnumLog.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

TRV_NetEnumLog::TRV_NetEnumLog() : TRV_List<tagTRV_NET_ENUM_MESSAGE*>(1), m_Ready(0, 0)
{
    m_Ready.Set();
    SetObjectValid(m_Ready.IsObjectValid());
}

TRV_NetEnumLog::~TRV_NetEnumLog()
{
    // The list holds plain pointers, so the messages are deleted here.
    ClearAll();
}

int TRV_NetEnumLog::AddMessage(uint32_t level, const char* resource, const char* format, ...)
{
    // The message is built and formatted before the lock is taken, which keeps other threads
    // waiting only for the insertion. The parentheses zero it, so a null format leaves an empty
    // text.
    auto* message = new (std::nothrow) tagTRV_NET_ENUM_MESSAGE();
    if (!message)
        return 0;
    TRV_ConvertAbsTime(TRV_GetAbsTime(), &message->Date, &message->Time);
    message->Level = level;
    TRV_StrnCpy(message->Resource, resource, sizeof(message->Resource));
    if (format) {
        va_list args;
        va_start(args, format);
        vsnprintf(message->Message, sizeof(message->Message), format, args);
        va_end(args);
    }
    if (m_Ready.Wait(TRV_INFINITE) != TRV_WAIT_OBJECT) {
        delete message;
        return 0;
    }
    uint32_t id = 0;
    const int added = AddItemToTail(message, &id);
    if (added) {
        m_LastMessageId = id;
        if (level >= TRV_LEVEL_ERROR)
            ++m_ErrorCount;
    }
    m_Ready.Set();
    // A message the list did not take is still owned here.
    if (!added)
        delete message;
    return added;
}

int TRV_NetEnumLog::ClearAll()
{
    if (m_Ready.Wait(TRV_INFINITE) != TRV_WAIT_OBJECT)
        return 0;
    tagTRV_NET_ENUM_MESSAGE* message = nullptr;
    while (GetHeadItem(&message)) {
        // Unlinked before it is deleted, so the list never holds a dangling pointer.
        DeleteHeadItem();
        delete message;
    }
    Clear();
    m_ErrorCount = 0;
    m_LastMessageId = 0;
    m_Ready.Set();
    return 1;
}

int TRV_NetEnumLog::Save(const char* path, uint32_t* error)
{
    uint32_t code = 0;
    TRV_AtomicFile file;
    if (!path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    int ok = file.Create(path, &code, TRV_AtomicFile::ModeOf(path, 0644));
    if (ok && m_Ready.Wait(TRV_INFINITE) == TRV_WAIT_OBJECT) {
        for (auto* node = GetHead(); ok && node; node = node->m_Next) {
            const tagTRV_NET_ENUM_MESSAGE* m = node->m_Item;
            // Room for both texts in full: the date, separators and newline take 24 characters,
            // which leaves 41 for the level tag.
            char line[TRV_MAX_NAME * 2 + 64];
            snprintf(line, sizeof(line), "%04u-%02u-%02u %02u:%02u:%02u %s %s: %s\n",
                     static_cast<unsigned>(m->Date.Year), static_cast<unsigned>(m->Date.Month),
                     static_cast<unsigned>(m->Date.Day), static_cast<unsigned>(m->Time.Hour),
                     static_cast<unsigned>(m->Time.Minute), static_cast<unsigned>(m->Time.Second),
                     TRV_GetReportLevelTag(m->Level), m->Resource, m->Message);
            ok = file.Write(std::string(line), &code);
        }
        // Released before the commit, so that threads adding messages do not wait for it.
        m_Ready.Set();
    }
    ok = ok && file.Commit(&code);
    if (!ok) {
        // Commit is what replaces the file at the path, so after a failed write the earlier log
        // there is kept.
        file.Abort();
        char text[256];
        TRV_GetErrorDescr(code, text, sizeof(text));
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumLog::Save: Cannot save network search log - %s (%s)", path, text);
    }
    if (error)
        *error = ok ? 0 : code;
    return ok;
}
