/*
 * Creates the fixed-height controls of option pages and places label and control pairs in a
 * two-column grid.
 */
#include "opdialogs/TRV_SetupRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"

QCheckBox* TRV_NewCheckRow(QWidget* parent, const char* text)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setFixedHeight(24);
    return box;
}

QComboBox* TRV_NewComboRow(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    return box;
}

QComboBox* TRV_NewComboRow(QWidget* parent, const TRV_ComboItem* items, size_t count)
{
    QComboBox* box = TRV_NewComboRow(parent);
    TRV_FillCombo(box, items, count);
    return box;
}

QLineEdit* TRV_NewEditRow(QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedHeight(24);
    // Zero or a negative length leaves the line edit's own limit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// Labels and controls are parallel arrays of at least count entries. Only row 0 passes firstWidth;
// the grid column then takes that width for the other labels too.
int TRV_AddFormRows(QWidget* page, QGridLayout* grid, const char* const* labels, QWidget* const* controls, int count,
                    int firstWidth)
{
    for (int row = 0; row < count; ++row) {
        grid->addWidget(TRV_NewRowLabel(page, labels[row], row == 0 ? firstWidth : 0), row, 0);
        grid->addWidget(controls[row], row, 1);
    }
    // The stretch goes to the empty row below the form: with three rows, 0 to 2 hold controls and
    // row 3 takes the spare height.
    grid->setRowStretch(count, 1);
    grid->setColumnStretch(1, 1);
    return 1;
}
