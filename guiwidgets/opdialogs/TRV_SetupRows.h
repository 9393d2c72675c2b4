// The 24-pixel controls of the form rows of the secondary option pages:
// check boxes, combo boxes and line edits, and the two-column form of a
// General page (labels and spin boxes come from the dialog rows of the
// monitor dialogs). Free functions; GUI thread only.
#pragma once

#include <cstddef>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;
struct TRV_ComboItem;

QCheckBox* TRV_NewCheckRow(QWidget* parent, const char* text);
QComboBox* TRV_NewComboRow(QWidget* parent);
// The same with the items (TRV_FillCombo).
QComboBox* TRV_NewComboRow(QWidget* parent, const TRV_ComboItem* items, size_t count);
// maxLength 0: the line edit's own limit.
QLineEdit* TRV_NewEditRow(QWidget* parent, int maxLength);

// The form of a General page: row by row a label (24 high; the first one
// at least firstWidth wide, which sets the column) in column 0 and its
// control in column 1, which takes the width; the rows keep to the top. 1.
int TRV_AddFormRows(QWidget* page, QGridLayout* grid, const char* const* labels, QWidget* const* controls, int count,
                    int firstWidth);
