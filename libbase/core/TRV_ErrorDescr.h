// One message of the reporter as the message logs keep it: a plain record
// of fixed size, copied by value, with no owner and no locking.
#pragma once

#include <cstdint>

constexpr uint32_t TRV_ERROR_DESCR_DATE = 12;
constexpr uint32_t TRV_ERROR_DESCR_TIME = 12;
constexpr uint32_t TRV_ERROR_DESCR_TEXT = 260;

struct tagTRV_ERROR_DESCR {
    uint32_t Level;                       // 2 debug, 3 information, 4 warning, 5 error
    char Date[TRV_ERROR_DESCR_DATE];      // date text, terminated
    char Time[TRV_ERROR_DESCR_TIME];      // time text, terminated
    char Message[TRV_ERROR_DESCR_TEXT];   // message text, terminated
};

static_assert(sizeof(tagTRV_ERROR_DESCR) == 288, "message record is 288 bytes");
