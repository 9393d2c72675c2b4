// Checks of the option pages' controls against the rows of the settings
// they edit: a spin box offers exactly the row's range, a combo box no
// position past the row's maximum.
#pragma once

#include <QComboBox>
#include <QSpinBox>

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "options/TRV_ProcessOptions.h"

inline void ExpectSpinOfRow(const std::string& where, const QSpinBox* box, const char* key)
{
    ASSERT_NE(box, nullptr) << where;
    const TRV_SettingRange range = TRV_ProcessOptions::GetRange(key);
    EXPECT_EQ(box->minimum(), static_cast<int>(range.Minimum)) << where << " " << key;
    EXPECT_EQ(box->maximum(), static_cast<int>(range.Maximum)) << where << " " << key;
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
