/*
 * Helpers that build the standard parts of a dialog: labels, spin boxes, Ok and Cancel rows and
 * fixed sizes. New widgets get the given parent, which deletes them. Sizes passed in are mostly
 * minimums that grow with the content.
 */
#include "controls/TRV_DialogRows.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

QLabel* TRV_NewRowLabel(QWidget* parent, const char* text, int width)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (width > 0)
        label->setFixedSize(std::max(width, label->sizeHint().width()), 24);
    else
        label->setFixedHeight(24);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QSpinBox* TRV_NewRowSpin(QWidget* parent, int minimum, int maximum, int value, const char* prefix,
                         const char* suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setFixedHeight(24);
    // The range comes before the value, which is clamped to it: under the default range of 0 to 99
    // a 500 would become 99.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    if (prefix)
        spin->setPrefix(QString::fromUtf8(prefix));
    if (suffix)
        spin->setSuffix(QString::fromUtf8(suffix));
    return spin;
}

// The spin box clamps again to its own range, so 4294967295 in a box of 0 to 100 shows 100.
void TRV_ShowSpinValue(QSpinBox* spin, uint32_t value)
{
    // A value beyond the int range would wrap to a negative one.
    spin->setValue(static_cast<int>(std::min<uint32_t>(value, INT_MAX)));
}

// With nothing selected the index -1 comes back as 4294967295, unlike TRV_ComboCode, which gives
// 0.
uint32_t TRV_ComboPosition(const QComboBox* combo)
{
    return static_cast<uint32_t>(combo->currentIndex());
}

uint32_t TRV_ComboCode(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toUInt();
}

void TRV_AddOkCancelRow(QWidget* dialog, QBoxLayout* layout, int centred, TRV_ToolButton** ok,
                        TRV_ToolButton** cancel)
{
    layout->addWidget(TRV_GuiNewLine(dialog, 10));
    auto* row = new QHBoxLayout();
    auto* okButton = new TRV_ToolButton(dialog, "Ok", 60);
    auto* cancelButton = new TRV_ToolButton(dialog, "Cancel", 60);
    row->addStretch(1);
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    if (centred)
        row->addStretch(1);
    layout->addLayout(row);
    // A plain widget gets no connections; its caller connects the buttons returned through ok and
    // cancel.
    if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
        QObject::connect(okButton, &QToolButton::clicked, asDialog, &QDialog::accept);
        QObject::connect(cancelButton, &QToolButton::clicked, asDialog, &QDialog::reject);
    }
    cancelButton->setFocus();
    *ok = okButton;
    *cancel = cancelButton;
}

// Finishes a row that may already hold widgets, which stay left of the stretch. Only Cancel is
// connected; the caller connects the returned Ok button.
TRV_ToolButton* TRV_EndOkCancelRow(QDialog* dialog, QBoxLayout* layout, QHBoxLayout* row)
{
    row->addStretch(1);
    auto* ok = new TRV_ToolButton(dialog, "Ok", 60);
    row->addWidget(ok);
    auto* cancel = new TRV_ToolButton(dialog, "Cancel", 60);
    QObject::connect(cancel, &QToolButton::clicked, dialog, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    cancel->setFocus();
    return ok;
}

// Call it once the contents are in place, since the size hint is read only here.
void TRV_FixDialogSize(QWidget* dialog, int width, int height)
{
    QSize needed = dialog->minimumSizeHint();
    dialog->setFixedSize(std::max(width, needed.width()), std::max(height, needed.height()));
}

void TRV_FixComboSize(QComboBox* combo, int width, int height)
{
    combo->setFixedSize(std::max(width, combo->sizeHint().width()), height);
}
