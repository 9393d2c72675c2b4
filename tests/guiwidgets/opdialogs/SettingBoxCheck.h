// Checks of the option pages' controls against the rows of the settings
// they edit: a spin box offers exactly the row's range and every value it
// offers reads back through the settings' stored form, a combo box no
// position past the row's maximum.
#pragma once

#include <QComboBox>
#include <QSpinBox>

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingRange.h"
#include "options/TRV_ProcessOptions.h"

// The values of a spin box the checks read back: all of a short range, the
// bounds and the middle of a long one.
inline std::vector<uint32_t> OfferedValues(const QSpinBox* box)
{
    const auto low = static_cast<uint32_t>(box->minimum());
    const auto high = static_cast<uint32_t>(box->maximum());
    if (high - low <= 256) {
        std::vector<uint32_t> values;
        for (uint32_t value = low; value <= high; ++value)
            values.push_back(value);
        return values;
    }
    return {low, low + (high - low) / 2, high};
}

// The spin box offers exactly the row's range, and each value it offers
// reads back (readsBack(value) true).
template <class ReadsBack>
void ExpectSpinOfRange(const std::string& where, const QSpinBox* box, const TRV_SettingRange& range,
                       ReadsBack readsBack)
{
    ASSERT_NE(box, nullptr) << where;
    EXPECT_TRUE(range.IsBounded()) << where << ": its row has no range";
    EXPECT_EQ(box->minimum(), static_cast<int>(range.Minimum)) << where;
    EXPECT_EQ(box->maximum(), static_cast<int>(range.Maximum)) << where;
    for (uint32_t value : OfferedValues(box))
        EXPECT_TRUE(readsBack(value)) << where << " " << value;
}

// A process-options value set in the stored form reads back as it is.
inline bool ProcessOptionReadsBack(const char* key, uint32_t value)
{
    TRV_ProcessOptions options;
    TRV_ConfigObj stored("ProcessOptions", nullptr);
    if (!options.Serialize(&stored))
        return false;
    stored.DeleteField(key);
    stored.AddField(key, value, 1);
    TRV_ProcessOptions read;
    TRV_ConfigObj back("ProcessOptions", nullptr);
    uint32_t got = 0;
    return read.Deserialize(&stored) && read.Serialize(&back) && back.GetField(key, &got) && got == value;
}

inline void ExpectSpinOfRow(const std::string& where, const QSpinBox* box, const char* key)
{
    ExpectSpinOfRange(where + " " + key, box, TRV_ProcessOptions::GetRange(key),
                      [key](uint32_t value) { return ProcessOptionReadsBack(key, value); });
}

inline void ExpectComboOfRow(const std::string& where, const QComboBox* box, const char* key)
{
    ASSERT_NE(box, nullptr) << where;
    const TRV_SettingRange range = TRV_ProcessOptions::GetRange(key);
    EXPECT_EQ(static_cast<uint32_t>(box->count()), range.Maximum + 1) << where << " " << key;
}

// One control of a page and the setting it edits.
template <class Box>
struct ControlOfRow {
    const char* Page;
    const Box* Control;
    const char* Key;
};

inline void ExpectControlsOfRows(std::initializer_list<ControlOfRow<QSpinBox>> spins,
                                 std::initializer_list<ControlOfRow<QComboBox>> combos)
{
    for (const auto& row : spins)
        ExpectSpinOfRow(row.Page, row.Control, row.Key);
    for (const auto& row : combos)
        ExpectComboOfRow(row.Page, row.Control, row.Key);
}
