// The values a numeric setting takes, as its row gives them: the bounds
// the option pages' controls offer and the utility's options accept. A
// plain constant value; stored values are read as they are (a value out of
// range in a file is kept, so older files read back unchanged).
#pragma once

#include <cstdint>

struct TRV_SettingRange {
    uint32_t Minimum = 0;
    uint32_t Maximum = UINT32_MAX;

    constexpr bool Holds(uint64_t value) const { return value >= Minimum && value <= Maximum; }
};
