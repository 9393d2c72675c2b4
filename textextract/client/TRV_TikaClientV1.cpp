// The data client's first reply walk (protocol variant 1): a 2048-byte
// window, size lines read up to their CR LF, the rest of a chunk received
// straight into the text buffer, and a trace of the exchange from debug
// level 2.
#include <algorithm>
#include <cinttypes>
#include <cstring>

#include "client/TRV_TikaDataClient.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "net/TRV_TcpSock.h"
#include "threads/TRV_Event.h"

namespace {

// Size of the receive window on the stack; chunk data beyond it bypasses the window.
constexpr uint32_t kWindowV1 = 2048;
// The longest size line (with its extension) variant 1 reads.
constexpr uint32_t kSizeLineV1 = 270;

}  // namespace

// Walks the reply chunk by chunk: size line, data, closing CR LF. Text gathers in m_Buffer and
// goes to the callback through HandOver when room runs out and at the end. Returns 1 once the
// zero-size chunk is reached or the reply is empty, otherwise 0, possibly after the callback has
// already received part of the text.
int TRV_TikaDataClient::GetFileTextV1(const char* path, const char* /*contentType*/, TRV_TikaTextCallback callback,
                                      void* userData, TRV_Event* abortEvent, uint32_t* textLength,
                                      uint32_t* error)
{
    if (!StartText("GetFileTextV1", textLength, error))
        return 0;
    char window[kWindowV1];
    const uint32_t capacity = kWindowV1 - 1;
    // position is the next unread byte of the window and length the end of the received bytes.
    // position never passes length, so the unsigned difference length - position is the unread
    // count.
    uint32_t position = 0;
    uint32_t length = 0;
    int empty = 0;
    // Leaves position and length at the reply bytes already in the window, so the walk parses
    // those before it receives more.
    if (!BeginReply("GetFileTextV1", window, capacity, path, abortEvent, &position, &length, &empty, error))
        return 0;
    if (empty)
        return 1;
    // held counts the bytes waiting in m_Buffer; HandOver gets it by address because handing the
    // text over makes room again.
    uint32_t held = 0;
    uint32_t offset = 0;
    uint32_t total = 0;
    for (uint32_t chunk = 0;; chunk++) {
        uint32_t crlf = 0;
        while (!FindCRLF(window, length, position, &crlf)) {
            // Bounds the search for a line end: with more than 270 unread bytes and no CR LF the
            // reply is refused instead of being read on. It also means that GetMoreData is called
            // with far fewer unread bytes than the window's 2047.
            if (length - position > kSizeLineV1) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV1: the chunk length is not set (RP=%" PRIu32 ", RL=%" PRIu32
                              ")",
                           position, length);
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 1, error);
            }
            // Both positions are passed back, as the unread bytes may have moved within the
            // window; crlf is therefore searched for again.
            if (!GetMoreData(window, capacity, length, position, &length, &position, error)) {
                m_TotalErrors++;
                return 0;
            }
        }
        uint32_t size = 0;
        // A CR LF right at position means an empty size line, which is as invalid as one that does
        // not parse.
        if (crlf == position || !ParseChunkSize(window + position, crlf - position, &size)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV1: the chunk length is not set (RP=%" PRIu32 ", RL=%" PRIu32 ")",
                       position, length);
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 1, error);
        }
        position = crlf + 2;
        // The zero-size chunk ends the text. What is still held must go out first, and textLength
        // is set only after that succeeded.
        if (size == 0) {
            if (!HandOver(&held, &offset, callback, userData, error))
                return 0;
            if (textLength)
                *textLength = m_LastTextLength;
            return 1;
        }
        // The held text goes before a chunk that would fill the buffer.
        if (size >= m_BufferSize - held && !HandOver(&held, &offset, callback, userData, error))
            return 0;
        // The part of the chunk that is already in the window. With a size of 5000 and 1500 unread
        // bytes, n is 1500 and the remaining 3500 are received below.
        uint32_t n = std::min(size, length - position);
        // Copies in pieces because the chunk may be larger than the free room; a full buffer is
        // handed over first, otherwise piece would be 0 and the loop would not advance.
        for (uint32_t copied = 0; copied < n;) {
            if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                return 0;
            uint32_t piece = std::min(n - copied, m_BufferSize - held);
            memcpy(m_Buffer.get() + held, window + position + copied, piece);
            held += piece;
            copied += piece;
        }
        position += n;
        for (uint32_t rest = size - n; rest > 0;) {
            if (held == m_BufferSize && !HandOver(&held, &offset, callback, userData, error))
                return 0;
            uint32_t count = 0;
            // Asking for no more than rest keeps the chunk's closing CR LF, and the next size
            // line, out of the text.
            if (!ReceiveSome(m_Buffer.get() + held, std::min(rest, m_BufferSize - held), &count,
                             "TRV_TikaClient::GetFileTextV1: data wait timeout (ERR:%" PRIu32 ")",
                             "TRV_TikaClient::GetFileTextV1: cannot receive data chunk (ERR:%" PRIu32 ")", error))
                return 0;
            held += count;
            rest -= count;
            // A zero wait only polls the event, so an abort is noticed between receives without
            // delaying them.
            if (abortEvent && abortEvent->Wait(0) == TRV_WAIT_OBJECT)
                return Fail(TRV_ERR_STOPPED, 0, error);
        }
        total += size;
        if (m_DebugLevel >= 2)
            TRV_REPORT(TRV_LEVEL_INFO,
                       "TRV_TikaClient::GetFileTextV1: data chunk %" PRIu32 " - %" PRIu32 " bytes of data, %" PRIu32
                       " bytes total",
                       chunk, held, total);
        // The chunk's closing CR LF: in the window, or at the start of
        // the next one.
        if (length - position == 0) {
            // The window is used up, so it is refilled from its start and position goes back to 0.
            uint32_t count = 0;
            if (!ReceiveSome(window, capacity, &count, "TRV_TikaClient::GetFileTextV1: data network timeout (ERR:%" PRIu32 ")",
                             "TRV_TikaClient::GetFileTextV1: cannot receive the next data chunk (ERR:%" PRIu32 ")",
                             error))
                return 0;
            length = count;
            position = 0;
            // Needs two bytes to judge; if only the CR has arrived, the loop below fetches the LF
            // first.
            if (length >= 2 && (window[0] != '\r' || window[1] != '\n')) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TikaClient::GetFileTextV1: invalid chunk delimiter");
                m_TotalErrors++;
                return Fail(TRV_ERR_INVALID, 0, error);
            }
        }
        // A receive can end between CR and LF, so both bytes must be present before they are
        // compared.
        while (length - position < 2) {
            if (!GetMoreData(window, capacity, length, position, &length, &position, error)) {
                m_TotalErrors++;
                return 0;
            }
        }
        if (window[position] != '\r' || window[position + 1] != '\n') {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_TikaClient::GetFileTextV1: invalid chunk delimiter RL=%" PRIu32 ", RP=%" PRIu32
                       ", DRP=%d, DRP+1=%d",
                       length, position, window[position], window[position + 1]);
            m_TotalErrors++;
            return Fail(TRV_ERR_INVALID, 0, error);
        }
        // Steps over the delimiter to the next size line. If that uses up the window, the search
        // at the top of the loop finds nothing and gets more data.
        position += 2;
    }
}
