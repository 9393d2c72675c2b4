// The form rows the Advanced pages of the secure copy and secure sync
// dialogs share: a label (the first of a page 124 pixels wide) beside its
// control, the compression level box (item data 1, 6, 9), the performance
// mode box (row index 0-2) and the thread-count spin boxes (1-128). Free
// functions; GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class QComboBox;
class QGridLayout;
class QSpinBox;
class QWidget;

struct TRV_SecureRow {
    const char* Label;
    QWidget* Control;
};

// Adds the rows from row 0 down, then a stretching row. 1.
int TRV_AddSecureRows(QWidget* page, QGridLayout* grid, const TRV_SecureRow* rows, size_t count);
template <size_t N>
int TRV_AddSecureRows(QWidget* page, QGridLayout* grid, const TRV_SecureRow (&rows)[N])
{
    return TRV_AddSecureRows(page, grid, rows, N);
}

QComboBox* TRV_NewCompressionLevelBox(QWidget* parent);
QComboBox* TRV_NewPerfModeBox(QWidget* parent);

// Selects the item carrying exactly the code; none when no item carries it
// (TRV_ReadComboCode then gives the stored code back).
void TRV_ShowComboCode(QComboBox* combo, uint32_t code);

// The code of the current item; the stored code when no item is current
// (a stored code without an item is kept).
uint32_t TRV_ReadComboCode(const QComboBox* combo, uint32_t stored);
