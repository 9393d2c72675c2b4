/*
 * Builds the General page and carries its five settings between the widgets and the operation.
 * FillTab loads the widgets, the user edits them, and UpdateOperation writes all five back whether
 * or not they changed. The input list limit lives in the operation's process options, the rest in
 * the operation itself.
 */
#include "opdialogs/dup/TRV_DupOptionsTabG.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

#include "core/TRV_Types.h"
#include "opdialogs/TRV_SettingBinder.h"

namespace {

// Each row pairs a text with a signature code. Codes are not row numbers: SHA-512 is the second
// row but has code 7, so the box index must be translated through m_Signature and not stored
// directly.
constexpr TRV_ComboItem kSignatures[] = {
    {"SHA-256 Signature", nullptr, 0}, {"SHA-512 Signature", nullptr, 7},  {"SHA-1 Signature", nullptr, 1},
    {"MD5 Signature", nullptr, 2},     {"BLAKE2-S Signature", nullptr, 5}, {"BLAKE2-B Signature", nullptr, 6},
};

// fixedWidth is a flag, not a width: nonzero sets 158 by 24, zero fixes only the height and leaves
// the width to the grid.
QLabel* NewLabel(QWidget* page, const char* text, int fixedWidth)
{
    auto* label = new QLabel(text, page);
    if (fixedWidth)
        label->setFixedSize(158, 24);
    else
        label->setFixedHeight(24);
    return label;
}

// QSpinBox takes an int, so larger values are cut to INT_MAX: 3000000000 becomes 2147483647, where
// a plain cast would turn negative.
int Clamped(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, INT_MAX));
}

}  // namespace

TRV_DupOptionsTabG::TRV_DupOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_DupOptionsTab(parent), m_Config(config), m_UserConfig(userConfig)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_TitleLabel = NewLabel(this, "Default Report Title:", 1);
    m_TitleEdit = new QLineEdit(this);
    m_TitleEdit->setFixedHeight(24);
    m_TitleEdit->setMaxLength(130);
    m_LabelLabel = NewLabel(this, "Default Report Label:", 1);
    m_LabelEdit = new QLineEdit(this);
    m_LabelEdit->setFixedHeight(24);
    m_LabelEdit->setMaxLength(130);
    m_SignatureLabel = NewLabel(this, "Hash Signature Type:", 0);
    m_SignatureBox = new QComboBox(this);
    m_SignatureBox->setFixedHeight(24);
    TRV_FillCombo(m_SignatureBox, kSignatures);
    m_Signature.Bind(m_SignatureBox);
    m_DupSetsLabel = NewLabel(this, "Max Dup File Sets:", 0);
    m_DupSetsBox = TRV_NewSettingSpin<TRV_DupOperation>(this, "MaxDupFileSet", 100000);
    m_InputListLabel = NewLabel(this, "Max Input File List:", 0);
    m_InputListBox = TRV_NewSettingSpin(this, TRV_PROCESS_MAX_INPUT_LIST, 1000000);
    m_Layout->addWidget(m_TitleLabel, 0, 0);
    m_Layout->addWidget(m_TitleEdit, 0, 1);
    m_Layout->addWidget(m_LabelLabel, 1, 0);
    m_Layout->addWidget(m_LabelEdit, 1, 1);
    m_Layout->addWidget(m_DupSetsLabel, 2, 0);
    m_Layout->addWidget(m_DupSetsBox, 2, 1);
    m_Layout->addWidget(m_InputListLabel, 3, 0);
    m_Layout->addWidget(m_InputListBox, 3, 1);
    m_Layout->addWidget(m_SignatureLabel, 4, 0);
    m_Layout->addWidget(m_SignatureBox, 4, 1);
    // Row 5 is empty and takes the spare height, which keeps the five filled rows together at the
    // top.
    m_Layout->setRowStretch(5, 1);
}

int TRV_DupOptionsTabG::FillTab(TRV_DupOperation* operation)
{
    m_TitleEdit->setText(QString::fromUtf8(operation->GetReportTitle()));
    m_LabelEdit->setText(QString::fromUtf8(operation->GetReportLabel()));
    m_DupSetsBox->setValue(Clamped(operation->GetMaxDupFileSet()));
    m_InputListBox->setValue(Clamped(operation->GetProcessOptions()->GetMaxInputList()));
    m_Signature.Show(operation->GetSignatureType(), 0);
    return 1;
}

int TRV_DupOptionsTabG::UpdateOperation(TRV_DupOperation* operation)
{
    char text[TRV_MAX_NAME];
    // Both texts go through one buffer, so the title must be handed over before the label is read.
    TRV_CopyEditText(m_TitleEdit, text, sizeof(text));
    operation->SetReportTitle(text);
    TRV_CopyEditText(m_LabelEdit, text, sizeof(text));
    operation->SetReportLabel(text);
    operation->SetMaxDupFileSet(static_cast<uint32_t>(m_DupSetsBox->value()));
    operation->GetProcessOptions()->SetMaxInputList(static_cast<uint32_t>(m_InputListBox->value()));
    operation->SetSignatureType(m_Signature.Read());
    return 1;
}
