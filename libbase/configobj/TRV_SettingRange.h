// The values a numeric setting takes, as its row gives them: the bounds
// the option pages' controls offer and the utility's options accept. A
// plain constant value. Stored values are read as they are (a value out of
// range in a file is kept, so older files read back unchanged), unless the
// row refuses them (Refused names the value in the refusal: "Invalid
// compression level - 0"), for a value the settings' users cannot take.
#pragma once

#include <cstdint>

struct TRV_SettingRange {
    uint32_t Minimum = 0;
    uint32_t Maximum = UINT32_MAX;
    const char* Refused = nullptr;

    constexpr bool Holds(uint64_t value) const { return value >= Minimum && value <= Maximum; }
    // The range is bounded at all (a row without one takes any value).
    constexpr bool IsBounded() const { return Minimum != 0 || Maximum != UINT32_MAX; }
    // The same range up to a caller's own ceiling (a page or an option that
    // offers fewer values than the row takes); a ceiling below the minimum
    // leaves the minimum alone.
    constexpr TRV_SettingRange Capped(uint32_t ceiling) const
    {
        TRV_SettingRange range = *this;
        if (ceiling < range.Maximum)
            range.Maximum = ceiling < range.Minimum ? range.Minimum : ceiling;
        return range;
    }
};
