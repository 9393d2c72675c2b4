// The 24-pixel controls of the form rows of the secondary option pages:
// check boxes, combo boxes and line edits (labels and spin boxes come from
// the dialog rows of the monitor dialogs). Free functions; GUI thread only.
#pragma once

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

QCheckBox* TRV_NewCheckRow(QWidget* parent, const char* text);
QComboBox* TRV_NewComboRow(QWidget* parent);
// maxLength 0: the line edit's own limit.
QLineEdit* TRV_NewEditRow(QWidget* parent, int maxLength);
