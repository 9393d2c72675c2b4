/*
 * Gives spin boxes and combo boxes the limits of a setting's row. The key overloads look the row
 * up in TRV_ProcessOptions and forward to the range overloads.
 */
#include "opdialogs/common/TRV_SettingBinder.h"

#include <QComboBox>
#include <QSpinBox>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "options/TRV_ProcessOptions.h"

namespace {

// The row's bounds are unsigned, while QSpinBox works in int: 4294967295 becomes 2147483647 here,
// not a negative bound.
int SpinBound(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

void TRV_BindSpin(QSpinBox* box, const TRV_SettingRange& range)
{
    box->setRange(SpinBound(range.Minimum), SpinBound(range.Maximum));
    box->setValue(box->minimum());
}

void TRV_BindSpin(QSpinBox* box, const char* key)
{
    TRV_BindSpin(box, TRV_ProcessOptions::GetRange(key));
}

QSpinBox* TRV_NewSettingSpin(QWidget* parent, const TRV_SettingRange& range)
{
    auto* box = new QSpinBox(parent);
    box->setFixedHeight(24);
    TRV_BindSpin(box, range);
    return box;
}

QSpinBox* TRV_NewSettingSpin(QWidget* parent, const char* key)
{
    return TRV_NewSettingSpin(parent, TRV_ProcessOptions::GetRange(key));
}

void TRV_BindCombo(QComboBox* box, const char* key)
{
    const TRV_SettingRange range = TRV_ProcessOptions::GetRange(key);
    // The last position is count - 1: with a maximum of 2, a box of five items loses positions 4
    // and 3. The test for an empty box comes first, so the subtraction cannot go below 0.
    while (box->count() > 0 && static_cast<uint32_t>(box->count() - 1) > range.Maximum)
        box->removeItem(box->count() - 1);
}
