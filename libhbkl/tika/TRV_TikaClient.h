// TRV_TikaClient: what a holder of a text-extraction client can ask of it:
// the text of one file, streamed in pieces to a callback. The client of the
// extraction service derives from this interface; clients are made, pooled
// and lent by the client manager (TRV_TikaClientManager), and a holder uses
// one for one file at a time before giving it back.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"

class TRV_Event;

// Receives one piece of the extracted text: the text (terminated at length),
// its length, the number of text bytes handed over before it in the same
// extraction, and the caller's data. 1 goes on; 0 stops the extraction,
// which then fails with 100120.
using TRV_TikaTextCallback = int (*)(const char* text, uint32_t length, uint32_t offset, void* userData);

// The protocol variant the system's callers use.
constexpr uint32_t TRV_TIKA_PROTOCOL_V3 = 3;

class TRV_TikaClient : public TRV_Object {
public:
    ~TRV_TikaClient() override = default;

    // Sends the file to the extraction server and hands its text to the
    // callback. 1 with the text length when the whole text was delivered;
    // 0 with the error: 100191 the server cannot process the document,
    // 100194 a server error, 100120 stopped (abort event or callback).
    virtual int GetFileText(uint32_t variant, const char* path, const char* contentType,
                            TRV_TikaTextCallback callback, void* userData, TRV_Event* abortEvent,
                            uint32_t* textLength, uint32_t* error) = 0;
};
