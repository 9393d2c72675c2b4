// Pieces the small option dialogs of the compare, integrity and monitor
// commands share: labels and spin boxes of a form row, the right-aligned
// "Ok"/"Cancel" row under a sunken line (or at the end of a row of other
// buttons), and the display of a stored 32-bit value in a spin box. Free
// functions; GUI thread only.
#pragma once

#include <cstdint>

class QBoxLayout;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QString;
class QWidget;
class TRV_ToolButton;

// A label of the fixed height 24; fixed width when width is positive (never
// narrower than the text needs).
QLabel* TRV_NewRowLabel(QWidget* parent, const char* text, int width);

// A spin box 24 pixels high with its range, value, prefix and suffix.
QSpinBox* TRV_NewRowSpin(QWidget* parent, int minimum, int maximum, int value, const char* prefix,
                         const char* suffix);

// Shows the stored value, kept inside the spin box's range.
void TRV_ShowSpinValue(QSpinBox* spin, uint32_t value);

// Reads a combo box whose item position is the stored code: -1 (all bits
// set) when no item is current.
uint32_t TRV_ComboPosition(const QComboBox* combo);

// The code (user-role data) of the current item, 0 when none is current.
uint32_t TRV_ComboCode(const QComboBox* combo);

// Appends the sunken line (10 pixels) and the button row, "Ok" and "Cancel"
// of minimum width 60 after a stretch (and before one when centred),
// connected to the dialog's accept() and reject(); "Cancel" gets the
// focus.
void TRV_AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, int centred, TRV_ToolButton** ok,
                        TRV_ToolButton** cancel);
// Ends a button row with a stretch, "Ok" and "Cancel" (minimum width 60),
// adds the row to the layout and gives "Cancel" the focus. "Cancel"
// rejects the dialog; "Ok", returned, is the caller's to connect.
TRV_ToolButton* TRV_EndOkCancelRow(QDialog* dialog, QBoxLayout* layout, QHBoxLayout* row);

// Fixes the dialog at the given size, or wider and higher where the system
// font needs more room for the labels.
void TRV_FixDialogSize(QWidget* dialog, int width, int height);

// Fixes the filled combo box at the given size, or wider where the system
// font needs more room for its longest entry.
void TRV_FixComboSize(QComboBox* combo, int width, int height);
