// Checks of the option pages' controls against the rows of the settings
// they edit: a spin box offers exactly the row's range and every value it
// offers reads back through the settings' stored form, a combo box no
// position past the row's maximum. A page walk takes every spin box of a
// page: each must be bound to a row of the settings the page edits.
#pragma once

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingRange.h"
#include "opdialogs/TRV_SettingBinder.h"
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

// A value set under the key in the stored form of fresh settings (as
// make() gives them) reads back as it is through a read and a store.
template <class Make>
bool StoredValueReadsBack(Make make, const char* key, uint32_t value)
{
    auto settings = make();
    TRV_ConfigObj stored("Settings", nullptr);
    if (!settings->Serialize(&stored))
        return false;
    stored.DeleteField(key);
    stored.AddField(key, value, 1);
    auto read = make();
    TRV_ConfigObj back("Settings", nullptr);
    uint32_t got = 0;
    return read->Deserialize(&stored) && read->Serialize(&back) && back.GetField(key, &got) && got == value;
}

// A process-options value set in the stored form reads back as it is.
inline bool ProcessOptionReadsBack(const char* key, uint32_t value)
{
    return StoredValueReadsBack([] { return std::make_unique<TRV_ProcessOptions>(); }, key, value);
}

// An operation's value set in its stored form reads back as it is.
template <class Operation>
bool OperationValueReadsBack(const char* key, uint32_t value)
{
    return StoredValueReadsBack([] { return std::make_unique<Operation>(nullptr); }, key, value);
}

inline void ExpectSpinOfRow(const std::string& where, const QSpinBox* box, const char* key)
{
    ExpectSpinOfRange(where + " " + key, box, TRV_ProcessOptions::RangeOf(key),
                      [key](uint32_t value) { return ProcessOptionReadsBack(key, value); });
}

inline void ExpectComboOfRow(const std::string& where, const QComboBox* box, const char* key)
{
    ASSERT_NE(box, nullptr) << where;
    const TRV_SettingRange range = TRV_ProcessOptions::RangeOf(key);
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

// A record's value (a default-made record) set in its stored form reads
// back as it is.
template <class Record>
bool RecordValueReadsBack(const char* key, uint32_t value)
{
    return StoredValueReadsBack([] { return std::make_unique<Record>(); }, key, value);
}

// A settings class a page edits: the range of a key's row, and whether a
// value stored under the key reads back.
struct SettingsOfPage {
    TRV_SettingRange (*RangeOf)(const char* key);
    bool (*ReadsBack)(const char* key, uint32_t value);
};

inline SettingsOfPage ProcessOptionsOfPage()
{
    return {&TRV_ProcessOptions::RangeOf, &ProcessOptionReadsBack};
}

template <class Operation>
SettingsOfPage OperationOfPage()
{
    return {&Operation::RangeOf, &OperationValueReadsBack<Operation>};
}

template <class Record>
SettingsOfPage RecordOfPage()
{
    return {&Record::RangeOf, &RecordValueReadsBack<Record>};
}

// A spin box that offers its row's range up to the page's own ceiling.
struct CappedBox {
    const QSpinBox* Box;
    uint32_t Ceiling;
};

// A page, the settings it edits (the process options are always taken),
// the spin boxes that keep a rule of the page's own, and those that offer
// their row's range up to a ceiling of the page's.
struct PageOfRows {
    std::string Name;
    const QWidget* Page;
    std::vector<SettingsOfPage> Settings;
    std::vector<const QSpinBox*> OwnRule = {};
    std::vector<CappedBox> Capped = {};
};

// The settings of the page whose row of the key has a range; null, with a
// failure, when none has.
inline const SettingsOfPage* RangedSettingsOf(const std::string& where, const std::vector<SettingsOfPage>& settings,
                                              const char* key)
{
    for (const SettingsOfPage& candidate : settings) {
        if (candidate.RangeOf(key).IsBounded())
            return &candidate;
    }
    ADD_FAILURE() << where << " " << key << ": no row of the page's settings has a range";
    return nullptr;
}

// Every spin box of the page is bound to a row of the settings it edits,
// offers exactly that row's range (up to the page's ceiling for a capped
// box), and each value it offers reads back. A combo box bound to a row
// (its item positions the values) offers every value of the row's range,
// each reading back. The count of the bound controls goes to *bound.
inline void ExpectPageBoundToRows(const PageOfRows& page, int* bound = nullptr)
{
    ASSERT_NE(page.Page, nullptr) << page.Name;
    std::vector<SettingsOfPage> settings = page.Settings;
    settings.push_back(ProcessOptionsOfPage());
    for (const QSpinBox* box : page.Page->findChildren<QSpinBox*>()) {
        if (std::find(page.OwnRule.begin(), page.OwnRule.end(), box) != page.OwnRule.end())
            continue;
        const char* key = TRV_BoundSettingKey(box);
        if (!key) {
            ADD_FAILURE() << page.Name << ": a spin box bound to no row (" << box->prefix().toStdString() << "..."
                          << box->suffix().toStdString() << ", " << box->minimum() << " to " << box->maximum()
                          << ")";
            continue;
        }
        const SettingsOfPage* of = RangedSettingsOf(page.Name, settings, key);
        if (!of)
            continue;
        TRV_SettingRange range = of->RangeOf(key);
        for (const CappedBox& capped : page.Capped) {
            if (capped.Box == box)
                range = range.Capped(capped.Ceiling);
        }
        ExpectSpinOfRange(page.Name + " " + key, box, range,
                          [&](uint32_t value) { return of->ReadsBack(key, value); });
        if (bound)
            ++*bound;
    }
    for (const QComboBox* box : page.Page->findChildren<QComboBox*>()) {
        const char* key = TRV_BoundSettingKey(box);
        if (!key)
            continue;
        const SettingsOfPage* of = RangedSettingsOf(page.Name, settings, key);
        if (!of)
            continue;
        const TRV_SettingRange range = of->RangeOf(key);
        const std::string where = page.Name + " " + key;
        EXPECT_EQ(range.Minimum, 0u) << where << ": the first item is value 0";
        EXPECT_EQ(static_cast<uint32_t>(box->count()), range.Maximum + 1) << where;
        for (int position = 0; position < box->count(); ++position)
            EXPECT_TRUE(of->ReadsBack(key, static_cast<uint32_t>(position))) << where << " " << position;
        if (bound)
            ++*bound;
    }
}
