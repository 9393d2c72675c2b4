// Binds an option page's control to a setting's row (a process-options
// setting by its key, another class's by its row's range):
// the setting's row gives the values the control offers, so a range is
// written once, in the row. Controls are the page's; GUI thread only.
#pragma once

#include "configobj/TRV_SettingRange.h"

class QComboBox;
class QSpinBox;
class QWidget;

// The spin box takes the row's bounds (a bound past what a spin box holds
// stops at the largest int) and shows the minimum until it is filled.
void TRV_BindSpin(QSpinBox* box, const char* key);
// A spin box 24 pixels high bound to the setting.
QSpinBox* TRV_NewSettingSpin(QWidget* parent, const char* key);
// The same for a setting of another class, by its row's range
// (TRV_ZipOperation::RangeOf("ZipLevel")).
void TRV_BindSpin(QSpinBox* box, const TRV_SettingRange& range);
QSpinBox* TRV_NewSettingSpin(QWidget* parent, const TRV_SettingRange& range);
// A combo box whose item positions are the setting's values: the items
// past the row's maximum are taken out, so none offers a value the row
// refuses. The page adds its items first.
void TRV_BindCombo(QComboBox* box, const char* key);
