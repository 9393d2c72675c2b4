#include "ruleeditors/TRV_HbkSearchRuleAttrDlg.h"

#include <QCheckBox>
#include <QGridLayout>

#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

namespace {

struct AttrBox {
    const char* Label;
    uint32_t Bit;
};

// In grid order, four to a row. On Linux the engine reads "Read-Only" as no
// write access, "Hidden" as a dot name, "Reparse-Point" as a symbolic link
// and "Sparse-File", "Compressed", "Encrypted" from the file itself;
// "System", "Archive", "Offline" and "Temporary" never match there.
constexpr AttrBox kAttrBoxes[TRV_HbkSearchRuleAttrDlg::BOX_COUNT] = {
    {"Archive", 0x20},     {"Compressed", 0x800},     {"Encrypted", 0x4000},  {"Hidden", 0x2},
    {"Normal", 0x80},      {"Offline", 0x1000},       {"Read-Only", 0x1},     {"Reparse-Point", 0x400},
    {"Sparse-File", 0x200}, {"System", 0x4},          {"Temporary", 0x100},
};

constexpr uint32_t kAttrShownBits = 0x20 | 0x800 | 0x4000 | 0x2 | 0x80 | 0x1000 | 0x1 | 0x400 | 0x200 | 0x4 | 0x100;

}  // namespace

TRV_HbkSearchRuleAttrDlg::TRV_HbkSearchRuleAttrDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select File Attributes");
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < BOX_COUNT; ++i) {
        m_Boxes[i] = new QCheckBox(kAttrBoxes[i].Label, this);
        m_Boxes[i]->setToolTip(
            "On Linux: Read-Only means no write access, Hidden a name beginning with a dot, Reparse-Point a "
            "symbolic link; System, Archive, Offline and Temporary never match.");
        grid->addWidget(m_Boxes[i], i / 4, i % 4);
    }
    grid->addWidget(TRV_GuiNewLine(this, 14), 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    // 380 wide unless the labels in the system font need more.
    int width = std::max(380, grid->sizeHint().width());
    auto* ok = new TRV_ToolButton(this, "Ok", 60);
    ok->setGeometry(width - 140, 106, 60, 24);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    cancel->setGeometry(width - 70, 106, 60, 24);
    connect(ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    setFixedSize(width, 140);
}

int TRV_HbkSearchRuleAttrDlg::SetAttributes(uint32_t mask)
{
    for (int i = 0; i < BOX_COUNT; ++i)
        m_Boxes[i]->setChecked((mask & kAttrBoxes[i].Bit) != 0);
    m_HiddenBits = mask & ~kAttrShownBits;
    return 1;
}

int TRV_HbkSearchRuleAttrDlg::GetAttributes(uint32_t* mask) const
{
    uint32_t value = m_HiddenBits;
    for (int i = 0; i < BOX_COUNT; ++i) {
        if (m_Boxes[i]->isChecked())
            value |= kAttrBoxes[i].Bit;
    }
    *mask = value;
    return 1;
}
