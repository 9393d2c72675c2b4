// Checks of the option pages' controls against the rows of the settings
// they edit: a spin box offers exactly the row's range, a combo box no
// position past the row's maximum.
#pragma once

#include <QComboBox>
#include <QSpinBox>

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
