// Binds an option page's control to a setting's row: the row gives the
// values the control offers, so a range is written once, in the row. A
// settings class names its rows' ranges by key (its static RangeOf); the
// process options are the default class. A bound control keeps its
// setting's key (TRV_BoundSettingKey), so a check can walk a page's
// controls. Controls are the page's; GUI thread only.
#pragma once

#include "configobj/TRV_SettingRange.h"
#include "options/TRV_ProcessOptions.h"

class QComboBox;
class QSpinBox;
class QWidget;

// The spin box takes the bounds of the setting's row (a bound past what a
// spin box holds stops at the largest int) and shows the minimum until it
// is filled; it keeps the key.
void TRV_BindSpinRange(QSpinBox* box, const char* key, const TRV_SettingRange& range);
// A spin box 24 pixels high bound to the setting, showing the value (held
// to the range) with the prefix and suffix (null for none). A page that
// offers fewer values than the row takes passes the row's range capped at
// its own ceiling (TRV_SettingRange::Capped).
QSpinBox* TRV_NewSpinOfRange(QWidget* parent, const char* key, const TRV_SettingRange& range, int value,
                             const char* prefix = nullptr, const char* suffix = nullptr);
// The key of the setting the control is bound to; null when it is bound to
// none.
const char* TRV_BoundSettingKey(const QWidget* control);

// The same by the settings class and the key of its row
// (TRV_BindSpin<TRV_ZipOperation>(box, "ZipLevel")).
template <class Settings = TRV_ProcessOptions>
void TRV_BindSpin(QSpinBox* box, const char* key)
{
    TRV_BindSpinRange(box, key, Settings::RangeOf(key));
}
template <class Settings = TRV_ProcessOptions>
QSpinBox* TRV_NewSettingSpin(QWidget* parent, const char* key)
{
    return TRV_NewSpinOfRange(parent, key, Settings::RangeOf(key), 0);
}
template <class Settings = TRV_ProcessOptions>
QSpinBox* TRV_NewSettingSpin(QWidget* parent, const char* key, int value, const char* prefix = nullptr,
                             const char* suffix = nullptr)
{
    return TRV_NewSpinOfRange(parent, key, Settings::RangeOf(key), value, prefix, suffix);
}

// A combo box whose item positions are the setting's values: the items
// past the row's maximum are taken out, so none offers a value the row
// refuses; it keeps the key. The page adds its items first.
void TRV_BindComboRange(QComboBox* box, const char* key, const TRV_SettingRange& range);
template <class Settings = TRV_ProcessOptions>
void TRV_BindCombo(QComboBox* box, const char* key)
{
    TRV_BindComboRange(box, key, Settings::RangeOf(key));
}
