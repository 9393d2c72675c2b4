/*
 * Lets the user choose a signature type and hands back its code. The combo box keeps the codes as
 * item data, the buttons end the dialog through accept or reject, and GetSignatureType reads the
 * current item. It does not look at the dialog result, so the caller has to check for acceptance
 * first.
 */
#include "opdialogs/integrity/TRV_HashDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "controls/TRV_DialogRows.h"
#include "opdialogs/TRV_OpDlgSupport.h"
#include "status/TRV_StatusLabel.h"

namespace {

// The codes are the system's signature types (3 and 4 are not offered).
constexpr TRV_ComboItem kSignatureTypes[] = {
    {"SHA-256 Signature", nullptr, 0}, {"SHA-512 Signature", nullptr, 7},  {"SHA-1 Signature", nullptr, 1},
    {"MD5 Signature", nullptr, 2},     {"BLAKE2-S Signature", nullptr, 5}, {"BLAKE2-B Signature", nullptr, 6},
};

}  // namespace

TRV_HashDlg::TRV_HashDlg(QWidget* parent, TRV_HbkConfigUser*) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
{
    setModal(true);
    setWindowTitle("Select Signature Type");
    m_Layout = new QVBoxLayout(this);
    m_Status = new TRV_StatusLabel(this, 13);
    m_Status->SetStatusString(3, "Select Hash Signature Type");
    m_Layout->addWidget(m_Status, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 14));
    auto* row = new QHBoxLayout();
    m_Types = new QComboBox(this);
    TRV_FillCombo(m_Types, kSignatureTypes);
    TRV_FixComboSize(m_Types, 132, 24);
    // Row 0 is SHA-256, so there is a current item, with code 0, before the user picks one.
    m_Types->setCurrentIndex(0);
    row->addWidget(m_Types);
    row->addStretch(1);
    m_Ok = new TRV_ToolButton(this, "Ok", 60);
    m_Cancel = new TRV_ToolButton(this, "Cancel", 60);
    row->addWidget(m_Ok);
    row->addWidget(m_Cancel);
    m_Layout->addLayout(row);
    connect(m_Ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_Cancel, &QToolButton::clicked, this, &QDialog::reject);
    m_Ok->setFocus();
    TRV_FixDialogSize(this, 360, 120);
    // Marked valid last, once the widgets and connections exist.
    SetObjectValid(1);
}

TRV_HashDlg::~TRV_HashDlg() = default;

// The result is the item's code, not its row: SHA-512 in row 1 yields 7. The type pointer must not
// be null.
int TRV_HashDlg::GetSignatureType(unsigned long* type) const
{
    *type = m_Types->currentData().toULongLong();
    return 1;
}
