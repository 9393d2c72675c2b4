/*
 * Edits one EXIF rule as a tag ID, an operator and a value, in one of two layouts that IsInRow()
 * picks in the constructor. A row has m_TagBox and leaves m_TagButton and m_TagEdit null;
 * elsewhere it is the reverse, so the three overrides hand over to ValidateRow, StoreRow and
 * LoadRow before they touch a control. UpdateWidget brings a rule into the controls, Validate
 * checks them and UpdateSearchRule writes them back. The tag edit holds the ID in hexadecimal,
 * while the user's tag table is read as decimal.
 */
#include "ruleeditors/TRV_HbkRuleExif.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_DialogRows.h"
#include "ruleeditors/TRV_ExifSelectDlg.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "text/TRV_String.h"

namespace {

constexpr TRV_HbkRuleOperator kExifOperators[] = {{"Equals", 0},     {"Not Equal", 7},  {"Contains", 10},
                                                  {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                  {"Ends With", 12},  {"Not End With", 13}};

constexpr TRV_SearchRuleOperatorItem kRowExifOperators[] = {{"Equals", 0},    {"Not Equal", 7}, {"Contains", 10},
                                                           {"Not Contain", 11}, {"Begins With", 8}, {"Not Begin", 9},
                                                           {"Ends With", 12}, {"Not End With", 13}};

constexpr const char* kTagButtonStyle =
    "QToolButton { border: 1px solid #8f8f91; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #fafbfe, stop: 0.5 #d7d8db, stop: 1.0 #f8f9fc); } QToolButton:hover { "
    "background-color: #f4f6f7; }";

constexpr const char* kTagMissing = "Enter the EXIF tag ID to search for.";

// ReadTag takes back the first word of this text, so the ID has to come first and in hexadecimal:
// tag 271 with the name Make gives "10F (Make)". A null name shows as Unknown, and snprintf cuts a
// text that is too long for the buffer.
QString TagText(unsigned long tag, const char* name)
{
    char text[300];
    snprintf(text, sizeof(text), "%lX (%s)", tag, name ? name : "Unknown");
    return QString::fromUtf8(text);
}

}  // namespace

TRV_HbkRuleExif::TRV_HbkRuleExif(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                                 const tagTRV_RULE_ROW_HOST* row)
    : TRV_HbkSearchRuleWidget(parent, userConfig, ruleType, row)
{
    if (IsInRow()) {
        // The user's tags by name, each with its ID as item data.
        m_TagBox = new QComboBox(this);
        m_TagBox->setFixedSize(128, 24);
        // Without a user configuration the box stays empty, and ValidateRow refuses until LoadRow
        // has added a tag.
        if (m_UserConfig) {
            const TRV_ConfigObj* tags = m_UserConfig->GetExifTags();
            for (const TRV_Field* field = tags->GetFieldList()->GetHead(); field; field = field->GetNext()) {
                const char* value = field->IsConfigObj() ? nullptr : field->GetValue();
                // Nested objects and fields without a name or value are skipped; strtoul must not
                // be given null.
                if (!value || !field->GetName())
                    continue;
                // The ID is stored as uint, the type LoadRow searches for with findData. Text that
                // does not start with a number becomes 0, which ValidateRow refuses.
                m_TagBox->addItem(QString::fromUtf8(field->GetName()),
                                  QVariant(static_cast<uint>(strtoul(value, nullptr, 10))));
            }
        }
        TRV_FixComboSize(m_TagBox, 128, 24);
        m_Layout.addWidget(m_TagBox, 0);
        SetControl(ControlTag, m_TagBox);
        AddRowOperatorBox(kRowExifOperators, TRV_CountOf(kRowExifOperators));
        m_ValueEdit = AddRowEdit(ControlValue, false, "");
        return;
    }
    m_TagButton = new QToolButton(this);
    m_TagButton->setFixedSize(24, 24);
    m_TagButton->setIcon(QIcon(":/images/next_16px.png"));
    m_TagButton->setIconSize(QSize(16, 16));
    m_TagButton->setToolTip("Select EXIF Tag ...");
    m_TagButton->setStyleSheet(kTagButtonStyle);
    connect(m_TagButton, &QToolButton::clicked, this, &TRV_HbkRuleExif::SelectTag);
    m_Layout.addWidget(m_TagButton, 0);
    m_TagEdit = AddEdit(0, 1);
    AddOperatorBox(kExifOperators, TRV_CountOf(kExifOperators), 100);
    m_ValueEdit = AddEdit(260, 1);
}

// Returns 0 only when the edit has no first word, and then leaves *tag untouched. A malformed word
// returns 1 with *tag set to 0, so a caller that needs a real tag must test both.
int TRV_HbkRuleExif::ReadTag(uint32_t* tag) const
{
    std::string text = Utf8(m_TagEdit);
    uint32_t position = 0;
    char word[260];
    if (!TRV_GetToken1(text.c_str(), &position, word, sizeof(word)))
        return 0;
    char* end = nullptr;
    // strtoul reports an overflow through errno and does not reset it on success, so it is cleared
    // first.
    errno = 0;
    // The whole word must be the number: "10F" gives 271, while "10G" stops at the G and gives 0.
    // Signs are turned down because strtoul would accept "-1" and wrap it; the range test matters
    // where unsigned long has 64 bits.
    unsigned long value = strtoul(word, &end, 16);
    *tag = (*end || errno || value > 0xFFFFFFFFul || word[0] == '-' || word[0] == '+') ? 0
                                                                                      : static_cast<uint32_t>(value);
    return 1;
}

int TRV_HbkRuleExif::ValidateRow()
{
    if (RowControlsMissing("ValidateRuleExif", m_ValueEdit, false))
        return 0;
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter an EXIF TAG value to search for.");
    // The item data is invalid when no entry is selected, and 0 when the table's text held no
    // number.
    if (!m_TagBox->currentData().isValid() || m_TagBox->currentData().toUInt() == 0)
        return Refuse("Select the EXIF tag to search for.");
    return 1;
}

int TRV_HbkRuleExif::StoreRow(TRV_SearchRule* rule)
{
    auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule);
    if (!exif)
        return 0;
    // A negative CurrentOperator() is stored as 0, the code of "Equals".
    exif->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    exif->SetTag(m_TagBox->currentData().isValid() ? m_TagBox->currentData().toUInt() : 0);
    return exif->SetValue(Utf8(m_ValueEdit).c_str());
}

int TRV_HbkRuleExif::LoadRow(TRV_SearchRule* rule)
{
    auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule);
    if (!exif)
        return 0;
    SelectOperator(exif->GetOperator());
    int index = m_TagBox->findData(QVariant(static_cast<uint>(exif->GetTag())));
    if (index < 0 && exif->GetTag() != 0) {
        // A tag that the user's table no longer names stays selectable, so
        // that storing keeps it.
        m_TagBox->addItem(QString("Tag %1").arg(exif->GetTag()), QVariant(static_cast<uint>(exif->GetTag())));
        index = m_TagBox->count() - 1;
    }
    // For tag 0 without an entry of its own the index is still -1, which clears the selection.
    m_TagBox->setCurrentIndex(index);
    m_ValueEdit->setText(QString::fromUtf8(exif->GetValue() ? exif->GetValue() : ""));
    return 1;
}

int TRV_HbkRuleExif::Validate()
{
    if (IsInRow())
        return ValidateRow();
    if (m_TagEdit->text().isEmpty())
        return Refuse(kTagMissing);
    if (m_ValueEdit->text().isEmpty())
        return Refuse("Enter the EXIF tag value to search for.");
    // Tag 0 is no EXIF tag: a text that does not begin with a hexadecimal
    // ID is refused instead of being stored as 0.
    uint32_t tag = 0;
    if (!ReadTag(&tag) || tag == 0)
        return Refuse(kTagMissing);
    return 1;
}

int TRV_HbkRuleExif::UpdateSearchRule(TRV_SearchRule* rule)
{
    if (IsInRow())
        return StoreRow(rule);
    auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule);
    if (!exif)
        return 0;
    uint32_t tag = 0;
    // Only an edit without any word is refused here; a malformed ID arrives as 0, so Validate has
    // to run first.
    if (!ReadTag(&tag))
        return Refuse(kTagMissing);
    exif->SetTag(tag);
    exif->SetOperator(static_cast<uint32_t>(std::max(0, CurrentOperator())));
    exif->SetValue(Utf8(m_ValueEdit).c_str());
    return 1;
}

int TRV_HbkRuleExif::UpdateWidget(TRV_SearchRule* rule)
{
    if (IsInRow())
        return LoadRow(rule);
    auto* exif = dynamic_cast<TRV_SearchRuleExif*>(rule);
    if (!exif)
        return 0;
    // A null name, as without a user configuration, makes TagText write Unknown; the ID is kept
    // either way.
    const char* name = m_UserConfig ? m_UserConfig->GetExifTagDescription(exif->GetTag()) : nullptr;
    m_TagEdit->setText(TagText(exif->GetTag(), name));
    m_ValueEdit->setText(QString::fromUtf8(exif->GetValue() ? exif->GetValue() : ""));
    SelectOperator(exif->GetOperator());
    return 1;
}

void TRV_HbkRuleExif::SelectTag()
{
    TRV_ExifSelectDlg dialog(parentWidget(), m_UserConfig, 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    unsigned long tag = 0;
    char name[260];
    // The edit exists only outside a row, where the button is connected to this slot. A cancelled
    // dialog, or GetData returning 0, leaves the edit as it was.
    if (dialog.GetData(&tag, name, sizeof(name)))
        m_TagEdit->setText(TagText(tag, name));
}
