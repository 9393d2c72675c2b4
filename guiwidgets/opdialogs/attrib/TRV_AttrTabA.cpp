/*
 * Lays out one check box per file attribute and turns the boxes into a bit mask and back. The
 * constructor runs the attribute table through AddAttribute, which places each box in the grid and
 * records it in m_Boxes with its name and bit. From then on that list drives the page:
 * SetAttributes checks boxes from a mask, and GetAttributes collects the checked ones into a new
 * mask. FillTab and UpdateOperation wrap these two and use the page's mode to pick the set or the
 * reset mask.
 */
#include "opdialogs/attrib/TRV_AttrTabA.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "fs/TRV_FileAttributes.h"
#include "opdialogs/TRV_SetupRows.h"

namespace {

struct Attribute {
    const char* Name;
    unsigned long Bit;
};

constexpr Attribute kAttributes[] = {
    {"Read-Only", TRV_FILE_ATTRIBUTE_READONLY},       {"Hidden", TRV_FILE_ATTRIBUTE_HIDDEN},
    {"System", TRV_FILE_ATTRIBUTE_SYSTEM},            {"Archive", TRV_FILE_ATTRIBUTE_ARCHIVE},
    {"Encrypted", TRV_FILE_ATTRIBUTE_ENCRYPTED},      {"Compressed", TRV_FILE_ATTRIBUTE_COMPRESSED},
    {"Normal", TRV_FILE_ATTRIBUTE_NORMAL},            {"Offline", TRV_FILE_ATTRIBUTE_OFFLINE},
    {"Reparse-Point", TRV_FILE_ATTRIBUTE_REPARSE_POINT}, {"Sparse-File", TRV_FILE_ATTRIBUTE_SPARSE_FILE},
    {"Temporary", TRV_FILE_ATTRIBUTE_TEMPORARY},      {"Directory", TRV_FILE_ATTRIBUTE_DIRECTORY},
};

// What TRV_SetFileAttributes can change on this system.
constexpr unsigned long kSettable = TRV_FILE_ATTRIBUTE_READONLY;

}  // namespace

TRV_AttrTabA::TRV_AttrTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int mode)
    : TRV_AttrTab(parent), m_Config(config), m_UserConfig(userConfig), m_Mode(mode)
{
    m_Layout = new QGridLayout(this);
    m_Layout->setContentsMargins(0, 0, 0, 0);
    char caption[128];
    snprintf(caption, sizeof(caption), "%s selected attributes for all processed files in all directories:",
             mode ? "Set" : "Reset");
    auto* label = new QLabel(caption, this);
    label->setFixedHeight(24);
    m_Layout->addWidget(label, 0, 0, 1, 4);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10), 1, 0, 1, 4);
    for (const Attribute& attribute : kAttributes)
        AddAttribute(attribute.Name, attribute.Bit);
    // With the twelve table entries m_Row moves from 2 to 5, so row 6 takes the spare height; the
    // + 1 keeps the stretch below a last row that is only partly filled.
    m_Layout->setRowStretch(m_Row + 1, 1);
}

int TRV_AttrTabA::AddAttribute(const char* name, unsigned long bit)
{
    // Tested before a box is created, as GetBox finds boxes by name and would return only the
    // first of two equal ones.
    if (GetBox(name)) {
        char text[320];
        snprintf(text, sizeof(text), "Duplicate attribute name - %s", name);
        TRV_GuiPrompt::Message(this, QMessageBox::Critical, "Error", text);
        return 0;
    }
    QCheckBox* box = TRV_NewCheckRow(this, name);
    if (!(bit & kSettable)) {
        box->setEnabled(false);
        box->setToolTip("This attribute cannot be changed on this system");
    }
    m_Layout->addWidget(box, m_Row, m_Column);
    // Columns run from 0 to 3: the fourth box sits at row 2, column 3, and the fifth starts row 3
    // at column 0.
    if (++m_Column > 3) {
        m_Column = 0;
        ++m_Row;
    }
    m_Boxes.AddItemToTail(box, name, static_cast<uint32_t>(bit));
    return 1;
}

QCheckBox* TRV_AttrTabA::GetBox(const char* name) const
{
    for (const auto* node = m_Boxes.GetHead(); node; node = node->m_Next) {
        if (name && node->m_Name && strcmp(node->m_Name, name) == 0)
            return node->m_Item;
    }
    return nullptr;
}

unsigned long TRV_AttrTabA::GetAttributes() const
{
    unsigned long mask = 0;
    for (const auto* node = m_Boxes.GetHead(); node; node = node->m_Next) {
        // Disabled boxes count too: a stored mask of Hidden and Read-Only comes back whole,
        // although only Read-Only can be clicked.
        if (node->m_Item->isChecked())
            mask |= node->m_Id;
    }
    return mask;
}

int TRV_AttrTabA::SetAttributes(unsigned long mask)
{
    for (const auto* node = m_Boxes.GetHead(); node; node = node->m_Next)
        node->m_Item->setChecked((mask & node->m_Id) != 0);
    return 1;
}

int TRV_AttrTabA::FillTab(TRV_AttrOperation* operation)
{
    return SetAttributes(m_Mode ? operation->GetSetAttributes() : operation->GetResetAttributes());
}

int TRV_AttrTabA::UpdateOperation(TRV_AttrOperation* operation)
{
    const auto mask = static_cast<uint32_t>(GetAttributes());
    if (m_Mode)
        operation->SetSetAttributes(mask);
    else
        operation->SetResetAttributes(mask);
    return 1;
}
