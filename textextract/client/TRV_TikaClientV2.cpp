// The data client's second reply walk (protocol variant 2): a 512-byte
// window, a size line of 1 to 6 characters that must lie whole in the
// window (or, with the bytes before it, at the start of the next receive),
// the rest of a chunk received
// with its closing CR LF, and the unread window bytes written to standard
// output after each chunk that lay in the window.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "client/TRV_TikaDataClient.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_TcpSock.h"
#include "threads/TRV_Event.h"

namespace {

constexpr uint32_t kWindowV2 = 512;
constexpr uint32_t kSizeLineV2 = 6;

// A size line of 1 to 6 characters at the position, its CR LF inside the
// window.
bool SizeLineAt(const char* window, uint32_t length, uint32_t position, uint32_t* crlf)
{
    for (uint32_t i = position; i + 1 < length && i <= position + kSizeLineV2; i++) {
        if (window[i] == '\r' && window[i + 1] == '\n') {
            *crlf = i;
            return i > position;
        }
    }
    return false;
}

}  // namespace

int TRV_TikaDataClient::GetFileTextV2(const char* path, const char* /*contentType*/, TRV_TikaTextCallback callback,
                                      void* userData, TRV_Event* abortEvent, uint32_t* textLength,
                                      uint32_t* error)
{
    if (!StartText("GetFileTextV2", textLength, error))
        return 0;
    char window[kWindowV2];
    const uint32_t capacity = kWindowV2 - 1;
    uint32_t position = 0;
    uint32_t length = 0;
    int empty = 0;
    if (!BeginReply("GetFileTextV2", window, capacity, path, abortEvent, &position, &length, &empty, error))
        return 0;
    if (empty)
        return 1;
    uint32_t held = 0;
    uint32_t offset = 0;
    for (;;) {
        uint32_t crlf = 0;
        if (!SizeLineAt(window, length, position, &crlf)) {
            // The next receive, behind the unread bytes moved to the
            // window's start (dropping them would read a split size line
            // such as "1" + "0" as "0", the end of the text), must complete
            // the size line there.
            uint32_t unread = length - position;
            if (unread > kSizeLineV2 + 1) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: cannot get the chunk length (RP=%" PRIu32 ", RL=%" PRIu32
                              ")",
                           position, length);
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
            memmove(window, window + position, unread);
            uint32_t count = 0;
            if (!ReceiveSome(window + unread, capacity - unread, &count,
                             "TRV_TikaClient::GetFileTextV2: data network timeout (ERR:%" PRIu32 ")",
                             "TRV_TikaClient::GetFileTextV2: cannot receive the next data chunk (ERR:%" PRIu32 ")",
                             error))
                return 0;
            length = unread + count;
            position = 0;
            if (!SizeLineAt(window, length, position, &crlf)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: cannot get the chunk length (RP=%" PRIu32 ", RL=%" PRIu32
                              ")",
                           position, length);
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
        }
        uint32_t size = 0;
        if (!ParseChunkSize(window + position, crlf - position, &size)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: cannot get the chunk length (RP=%" PRIu32 ", RL=%" PRIu32 ")",
                       position, length);
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 1, error);
        }
        position = crlf + 2;
        if (size == 0) {
            if (!HandOver(&held, &offset, callback, userData, error))
                return 0;
            if (textLength)
                *textLength = m_LastTextLength;
            return 1;
        }
        uint32_t n = std::min(size, length - position);
        if (n > m_BufferSize - held && !HandOver(&held, &offset, callback, userData, error))
            return 0;
        for (uint32_t copied = 0; copied < n;) {
            if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                return 0;
            uint32_t piece = std::min(n - copied, m_BufferSize - held);
            memcpy(m_Buffer.get() + held, window + position + copied, piece);
            held += piece;
            copied += piece;
        }
        position += n;
        char pair[2];
        uint32_t got = 0;
        if (size > n) {
            // The rest of the chunk, then its CR LF, straight from the
            // connection.
            for (uint32_t rest = size - n; rest > 0;) {
                if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                    return 0;
                uint32_t count = 0;
                if (!ReceiveSome(m_Buffer.get() + held, std::min(rest, m_BufferSize - held), &count,
                                 "TRV_TikaClient::GetFileTextV2: data wait timeout (ERR:%" PRIu32 ")",
                                 "TRV_TikaClient::GetFileTextV2: cannot receive data chunk (ERR:%" PRIu32 ")", error))
                    return 0;
                held += count;
                rest -= count;
                if (abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT)
                    return Fail(TRV_ERR_STOPPED, 0, error);
            }
            position = length;
        } else {
            if (m_DebugLevel >= 2)
                TRV_REPORT(TRV_LEVEL_INFO, "TRV_TikaClient::GetFileTextV2: Remaining bytes - %" PRIu32, length - position);
            if (length - position >= 2) {
                if (window[position] != '\r' || window[position + 1] != '\n') {
                    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: no chunk finish CRLF (RP=%" PRIu32 ", RL=%" PRIu32 ")",
                               position, length);
                    m_TotalErrors++;
                    return Fail(TRV_ERR_INVALID, 1, error);
                }
                position += 2;
                continue;
            }
            // A lone unread byte is the pair's first.
            if (length - position == 1)
                pair[got++] = window[position];
            position = length;
        }
        while (got < 2) {
            uint32_t count = 0;
            if (!ReceiveSome(pair + got, 2 - got, &count,
                             "TRV_TikaClient::GetFileTextV2: chunk CRLF wait timeout (ERR:%" PRIu32 ")",
                             "TRV_TikaClient::GetFileTextV2: cannot receive chunk CRLF (ERR:%" PRIu32 ")", error))
                return 0;
            if (count == 0) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: incomplete chunk CRLF (%" PRIu32 ")", got);
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
            got += count;
        }
        if (pair[0] != '\r' || pair[1] != '\n') {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV2: invalid chunk CRLF received (%d-%d)", pair[0], pair[1]);
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 1, error);
        }
    }
}
