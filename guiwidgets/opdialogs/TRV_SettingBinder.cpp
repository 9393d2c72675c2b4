/*
 * Applies a setting's range to a spin box or combo box and leaves the setting's key on the control
 * as a dynamic property, from which it can be read back later.
 */
#include "opdialogs/TRV_SettingBinder.h"

#include <QComboBox>
#include <QSpinBox>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The dynamic property a bound control keeps its setting's key in.
constexpr const char* kKeyProperty = "hbkSettingKey";

// Stops at INT_MAX, so a bound of 4294967295 does not become negative in the cast.
int SpinBound(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

// The key is a row's constant text, kept for the life of the program.
void KeepKey(QWidget* control, const char* key)
{
    control->setProperty(kKeyProperty, QVariant::fromValue(reinterpret_cast<quintptr>(key)));
}

}  // namespace

void TRV_BindSpinRange(QSpinBox* box, const char* key, const TRV_SettingRange& range)
{
    box->setRange(SpinBound(range.Minimum), SpinBound(range.Maximum));
    box->setValue(box->minimum());
    KeepKey(box, key);
}

QSpinBox* TRV_NewSpinOfRange(QWidget* parent, const char* key, const TRV_SettingRange& range, int value,
                             const char* prefix, const char* suffix)
{
    auto* box = new QSpinBox(parent);
    box->setFixedHeight(24);
    TRV_BindSpinRange(box, key, range);
    // Must follow the binding, which resets the value to the minimum; the new range then limits
    // this value.
    box->setValue(value);
    if (prefix)
        box->setPrefix(QString::fromUtf8(prefix));
    if (suffix)
        box->setSuffix(QString::fromUtf8(suffix));
    return box;
}

const char* TRV_BoundSettingKey(const QWidget* control)
{
    const QVariant key = control->property(kKeyProperty);
    return key.isValid() ? reinterpret_cast<const char*>(key.value<quintptr>()) : nullptr;
}

// Trims from the end so the remaining positions keep their values. With five items and a maximum
// of 2, items 4 and 3 go and 0 to 2 stay. An empty box is left alone.
void TRV_BindComboRange(QComboBox* box, const char* key, const TRV_SettingRange& range)
{
    while (box->count() > 0 && static_cast<uint32_t>(box->count() - 1) > range.Maximum)
        box->removeItem(box->count() - 1);
    KeepKey(box, key);
}
