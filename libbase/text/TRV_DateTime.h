// Calendar records shared by the time helpers, reports and rules. Plain
// data: copied by value, no owner, no locking.
#pragma once

#include <cstdint>

// A calendar date. DayOfWeek counts 1 for Sunday to 7 for Saturday; the
// conversions fill it, the formatters compute the week day from the date
// themselves.
struct tagTRV_DATE {
    uint16_t Year;
    uint16_t Month;  // 1-12
    uint16_t Day;    // 1-31
    uint16_t DayOfWeek;
};

// A time of day.
struct tagTRV_TIME {
    uint16_t Hour;    // 0-23
    uint16_t Minute;  // 0-59
    uint16_t Second;  // 0-59 (60 for a leap second)
    uint16_t Milliseconds;
};

struct tagTRV_DATE_TIME {
    tagTRV_DATE Date;
    tagTRV_TIME Time;
};

static_assert(sizeof(tagTRV_DATE_TIME) == 16, "date-time record is 16 bytes");
