// The base of the kind widgets of the clock rules (calendar dates, times of
// day): the operator box and a date or time edit, and for a range "To:" and
// a second edit. A kind gives its edit, texts and log names, and turns an
// edit's value into the rule's reference and back (tagTRV_CLOCK_KIND). GUI
// thread only.
#pragma once

#include <cstddef>

#include "ruleeditors/TRV_HbkSearchRuleWidget.h"

class QDateTimeEdit;
class TRV_SearchRuleClock;

// What differs between the clock kinds.
struct tagTRV_CLOCK_KIND {
    // The kind's word in its log and check names ("Date": "ValidateRuleDate",
    // "TRV_HbkRuleDate::UpdateWidget") and the rule row's noun for an
    // operator outside its set.
    const char* Kind;
    const char* RowNoun;
    // A new edit of the kind's, 24 high, with the current date or time.
    QDateTimeEdit* (*NewEdit)(QWidget* parent);
    // Validate's refusals of a range with equal ends and of a reversed one,
    // in the chooser and in the rule row.
    const char* EqualText;
    const char* InvalidText;
    const char* RowEqualText;
    const char* RowInvalidText;
    // The rule as the kind's class; null for another class.
    TRV_SearchRuleClock* (*OwnRule)(TRV_SearchRule* rule);
    // The number by which Validate orders two edits' values.
    long long (*EditNumber)(const QDateTimeEdit* edit);
    // An edit's value as a reference text of the rule.
    void (*EditText)(const QDateTimeEdit* edit, char* text, size_t size);
    // Shows the rule's first or (second) the range's second reference.
    void (*ShowReference)(const TRV_SearchRuleClock* rule, bool second, QDateTimeEdit* edit);
};

class TRV_HbkRuleClockKind : public TRV_HbkSearchRuleWidget {
public:
    int Validate() override;
    int UpdateSearchRule(TRV_SearchRule* rule) override;
    int UpdateWidget(TRV_SearchRule* rule) override;
    // A range operator shows "To:" and the second edit, a one-value one
    // removes them.
    void ApplyOperator() override;

protected:
    // Adds the operator box and the first edit as the row's carried control.
    TRV_HbkRuleClockKind(QWidget* parent, TRV_HbkConfigUser* userConfig, uint32_t ruleType,
                         const tagTRV_RULE_ROW_HOST* row, const tagTRV_CLOCK_KIND& kind, Control control);

    QDateTimeEdit* FirstEdit() const { return m_FirstEdit; }

private:
    QDateTimeEdit* RangeEdit() const;
    std::string LogName(const char* member) const;

    const tagTRV_CLOCK_KIND& m_Kind;
    QDateTimeEdit* m_FirstEdit = nullptr;
};
