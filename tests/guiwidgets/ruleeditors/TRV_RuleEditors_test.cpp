// The rule editors: the rule row (kinds, operators, value widgets, checks,
// stores and loads), its wrapper with the add or delete button, the
// attribute and week-day dialogs and the rule list dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "ruleeditors/TRV_HbkSearchRuleAttrDlg.h"
#include "ruleeditors/TRV_SearchPatternDlg.h"
#include "ruleeditors/TRV_SearchPatternSetDlg.h"
#include "ruleeditors/TRV_SearchRuleCmdExCmdDlg.h"
#include "ruleeditors/TRV_SearchRuleCmdExDlg.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "ruleeditors/TRV_SearchRuleControl.h"
#include "rules/content/TRV_SearchPattern.h"
#include "ruleeditors/TRV_SearchRuleControlEx.h"
#include "ruleeditors/TRV_SearchRuleWDayDlg.h"
#include "ruleeditors/TRV_SearchRulesDialog.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "rules/kinds/TRV_SearchRulePattern.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "rules/kinds/TRV_SearchRuleDate.h"
#include "libhbkl/rules/RuleTestSupport.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// The rule XML lines of a rule, joined by "\n".
std::string RuleXml(const TRV_SearchRule& rule)
{
    TRV_XmlExporter exporter("16.8.24");
    if (!rule.ExportXml(0, &exporter))
        return "<failed>";
    std::string text;
    for (const std::string& line : test_support::ExporterLines(exporter)) {
        // The separator goes in front of a line once there is text, so the result has no newline
        // at its end.
        if (!text.empty())
            text += "\n";
        text += line;
    }
    return text;
}

// Gives null for an empty list. The pointer leads to the list's own item, so the list has to stay
// alive while the rule is used.
TRV_SearchRule* FirstRule(const TRV_SearchRuleList& list)
{
    auto* head = list.GetRuleList()->GetHead();
    return head ? head->m_Item : nullptr;
}

std::vector<std::string> KindLabels(const TRV_SearchRuleControl& row)
{
    std::vector<std::string> labels;
    for (int i = 0; i < row.GetKindBox()->count(); ++i)
        labels.push_back(row.GetKindBox()->itemText(i).toStdString());
    return labels;
}

// Looks the operator up by the code stored with the entry, since its position depends on the kind.
// Selecting it also reshapes the row: a range operator brings the second value widget, so call
// this before asking for that widget.
void ChooseOperator(TRV_SearchRuleControl& row, int code)
{
    int index = row.GetOperatorBox()->findData(QVariant(code));
    ASSERT_GE(index, 0) << code;
    row.GetOperatorBox()->setCurrentIndex(index);
}

// Answers the next modal dialog: runs the action on it, then accepts it.
void AnswerNextDialog(const std::function<void(QWidget*)>& action, bool accept = true)
{
    // Has to be called before the click that opens the dialog, because the click returns only
    // after the dialog is closed. The action is captured by value, as the caller's temporary is
    // gone by the time a nested call's timer fires.
    QTimer::singleShot(0, [action, accept] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Runs after the action has returned. An action may therefore open and finish a further
        // dialog of its own before this one is closed.
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

}  // namespace

TEST(GuiRuleRow, KindModesOfferTheirKinds)
{
    TRV_SearchRuleControl all(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    TRV_SearchRuleControl quick(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_QUICK);
    TRV_SearchRuleControl names(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_NAMES);
    EXPECT_EQ(all.GetKindBox()->count(), 41);
    EXPECT_EQ(quick.GetKindBox()->count(), 33);
    EXPECT_EQ(names.GetKindBox()->count(), 23);
    // The quick list is eight entries shorter than the full one, 33 against 41, and eight labels
    // are looked up here.
    for (const char* hidden : {"File Permissions", "Text String", "HEX Pattern", "Hash Signature", "Program File",
                               "Meta Search", "User Command", "JPEG EXIF Tag"})
        EXPECT_EQ(quick.GetKindBox()->findText(hidden), -1) << hidden;
    std::vector<std::string> labels = KindLabels(names);
    ASSERT_EQ(labels.size(), 23u);
    EXPECT_EQ(labels[3], "File Path");
    EXPECT_EQ(labels[6], "Name Only");
    EXPECT_EQ(labels[20], "Full Name Depth");
    EXPECT_EQ(labels[21], "Match All Files");
    EXPECT_EQ(labels[22], "Nested Rules");
    // A new row is a "File Name" row with an empty editable value.
    EXPECT_EQ(all.GetKindBox()->currentText().toStdString(), "File Name");
    EXPECT_EQ(all.GetOperatorBox()->count(), 11);
    EXPECT_EQ(all.GetOperatorBox()->itemText(10).toStdString(), "Not End With");
    ASSERT_NE(all.GetValueEdit(), nullptr);
    EXPECT_FALSE(all.GetValueEdit()->isReadOnly());
    EXPECT_TRUE(all.GetValueEdit()->text().isEmpty());
    // Every kind of the rule engine has a row kind; codes without a rule do
    // not.
    for (uint32_t code = 0; code <= 42; ++code)
        EXPECT_EQ(all.SetRuleType(code), code == 19 || code == 20 ? 0 : 1) << code;
    // 43 is the first code past the known range. Codes 0 to 42 less the two refused ones make 41,
    // the number of entries in the full kind box.
    EXPECT_EQ(all.SetRuleType(43), 0);
}

// Every kind of the row: a valid value is stored, loads back into a new row
// and stores again to the same rule; an invalid one is refused with its
// message.
TEST(GuiRuleRow, EveryKindStoresLoadsAndRefusesBadValues)
{
    using Setup = std::function<void(TRV_SearchRuleControl&)>;
    // Makes a setup that types the value into the row's text field. The lambda keeps the bare
    // pointer, which works because the values passed are string literals.
    auto text = [](const char* value) {
        return [value](TRV_SearchRuleControl& row) { row.GetValueEdit()->setText(value); };
    };
    // Leaves the row as SetRuleType made it. In the Invalid place it says that the untouched kind
    // is refused, in the Valid place that its starting values are already a complete rule.
    auto none = [](TRV_SearchRuleControl&) {};
    struct Case {
        uint32_t Code;
        // Null for codes 26 and 0, whose valid rules are made in nested dialogs; the meta search
        // and nested list tests cover them.
        Setup Valid;
        Setup Invalid;  // null: the kind has no bad value
        const char* Message;
    };
    const Case cases[] = {
        {1, text("report"), none, "Enter a file name pattern to search for."},
        {3, text("/data/x"), none, "Enter a file name or directory pattern to search for."},
        {2, text("/data"), none, "Enter a file name or directory pattern to search for."},
        {4, text("logs"), none, "Enter a file name or directory pattern to search for."},
        {27, text("projects"), none, "Enter a file name or directory pattern to search for."},
        {5, text("readme"), none, "Enter a file name or directory pattern to search for."},
        {6, text("jpg png"), none, "Enter a file extension pattern to search for."},
        {21, text("alice"), none, "Enter a user/group name pattern to search for."},
        {34, text("staff"), none, "Enter a user/group name pattern to search for."},
        {36, text("CORP"), none, "Enter a user/group name pattern to search for."},
        {37, text("CORP"), none, "Enter a user/group name pattern to search for."},
        {13, text("needle"), none, "Enter a text string to search for."},
        {12, text("4D 5A"), text("4D 5AZ"),
         "Enter the HEX pattern as byte values of one or two hexadecimal digits (00 to FF) separated by blanks."},
        {41, text("d41d8cd98f00b204e9800998ecf8427e"), none, "Enter a hash signature to search for."},
        {35, text("Harbrook"), none, "Enter a program file value to search for."},
        {25,
         [](TRV_SearchRuleControl& row) {
             // This kind has two text fields. The bad setup fills the command alone, so the
             // message asks for the text to search for.
             row.GetCommandEdit()->setText("file");
             row.GetValueEdit()->setText("ELF");
         },
         [](TRV_SearchRuleControl& row) { row.GetCommandEdit()->setText("file"); },
         "Enter a text string to search for."},
        {7,
         [](TRV_SearchRuleControl& row) {
             // Operator 5 is a range and has to be chosen first, since the second spin box does
             // not exist under a single-value operator.
             ChooseOperator(row, 5);
             row.GetValueSpin()->setValue(10);
             row.GetRangeSpin()->setValue(20);
             row.GetUnitsBox()->setCurrentIndex(1);
         },
         [](TRV_SearchRuleControl& row) {
             // A range from 20 down to 10 is reversed and gets the "invalid" message; a range with
             // two equal ends has a message of its own.
             ChooseOperator(row, 5);
             row.GetValueSpin()->setValue(20);
             row.GetRangeSpin()->setValue(10);
         },
         "The specified file size range is invalid."},
        {22,
         [](TRV_SearchRuleControl& row) { row.GetValueSpin()->setValue(12); },
         [](TRV_SearchRuleControl& row) {
             // The second spin box starts at 1000 for this kind, so entering 1000 in the first one
             // is enough to make both ends equal.
             ChooseOperator(row, 6);
             row.GetValueSpin()->setValue(1000);
         },
         "The specified file name length range values are equal."},
        {23, [](TRV_SearchRuleControl& row) { row.GetValueSpin()->setValue(40); }, nullptr, nullptr},
        {24, [](TRV_SearchRuleControl& row) { row.GetValueSpin()->setValue(90); }, nullptr, nullptr},
        {42, [](TRV_SearchRuleControl& row) { row.GetValueSpin()->setValue(3); }, nullptr, nullptr},
        {28,
         [](TRV_SearchRuleControl& row) {
             // The end of the range is left at its starting value in both setups. That value lies
             // above 2 and below 20, so 2 gives a valid range and 20 a reversed one.
             ChooseOperator(row, 5);
             row.GetValueSpin()->setValue(2);
         },
         [](TRV_SearchRuleControl& row) {
             ChooseOperator(row, 5);
             row.GetValueSpin()->setValue(20);
         },
         "The specified name depth range is invalid."},
        {10,
         [](TRV_SearchRuleControl& row) {
             ChooseOperator(row, 2);
             row.GetValueSpin()->setValue(30);
             row.GetUnitsBox()->setCurrentIndex(0);
         },
         [](TRV_SearchRuleControl& row) {
             // Both ends are set to 7 to reach the message for equal values rather than the one
             // for a reversed range.
             ChooseOperator(row, 5);
             row.GetValueSpin()->setValue(7);
             row.GetRangeSpin()->setValue(7);
         },
         "The specified time range values are equal."},
        {8, none, nullptr, nullptr},
        {9, [](TRV_SearchRuleControl& row) { ChooseOperator(row, 16); }, nullptr, nullptr},
        {16,
         [](TRV_SearchRuleControl& row) {
             ChooseOperator(row, 1);
             row.GetDateEdit()->setDate(QDate(2024, 3, 5));
         },
         [](TRV_SearchRuleControl& row) {
             // The range runs from 5 March back to 1 March, so it is reversed.
             ChooseOperator(row, 5);
             row.GetDateEdit()->setDate(QDate(2024, 3, 5));
             row.GetRangeDateEdit()->setDate(QDate(2024, 3, 1));
         },
         "The specified date range is invalid."},
        {17,
         [](TRV_SearchRuleControl& row) {
             ChooseOperator(row, 5);
             row.GetDateEdit()->setDate(QDate(2024, 1, 1));
             row.GetRangeDateEdit()->setDate(QDate(2024, 12, 31));
         },
         nullptr, nullptr},
        {15, [](TRV_SearchRuleControl& row) { row.GetDateEdit()->setDate(QDate(2023, 7, 9)); }, nullptr, nullptr},
        {32,
         [](TRV_SearchRuleControl& row) {
             ChooseOperator(row, 5);
             row.GetTimeEdit()->setTime(QTime(8, 0, 0));
             row.GetRangeTimeEdit()->setTime(QTime(17, 30, 0));
         },
         [](TRV_SearchRuleControl& row) {
             // Operator 6 takes two values as well, and 9:00:00 twice is refused as equal.
             ChooseOperator(row, 6);
             row.GetTimeEdit()->setTime(QTime(9, 0, 0));
             row.GetRangeTimeEdit()->setTime(QTime(9, 0, 0));
         },
         "The specified date range values are equal."},
        {31, [](TRV_SearchRuleControl& row) { row.GetTimeEdit()->setTime(QTime(23, 59, 58)); }, nullptr, nullptr},
        {30, [](TRV_SearchRuleControl& row) { row.GetTimeEdit()->setTime(QTime(0, 0, 1)); }, nullptr, nullptr},
        {11,
         [](TRV_SearchRuleControl& row) {
             // The answer is queued before the click below, which blocks until the attribute
             // dialog is closed. The text can be checked right after the click for the same
             // reason.
             AnswerNextDialog([](QWidget* dialog) {
                 auto* attr = static_cast<TRV_HbkSearchRuleAttrDlg*>(dialog);
                 attr->GetBox(0)->setChecked(true);  // Archive
                 attr->GetBox(6)->setChecked(true);  // Read-Only
             });
             row.GetSelectButton()->click();
             EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "ARCHIVE READONLY");
         },
         none, "Select one or more file attributes."},
        {39,
         [](TRV_SearchRuleControl& row) {
             AnswerNextDialog([](QWidget* dialog) {
                 auto* days = static_cast<TRV_SearchRuleWDayDlg*>(dialog);
                 // The boxes are ticked with Saturday first, yet the text reads "Sunday Saturday":
                 // it follows the order of the week, not the order of the clicks.
                 days->GetBox(6)->setChecked(true);
                 days->GetBox(0)->setChecked(true);
             });
             row.GetSelectButton()->click();
             EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Sunday Saturday");
         },
         none, "Select one or more week days."},
        {40,
         [](TRV_SearchRuleControl& row) {
             AnswerNextDialog([](QWidget* dialog) { static_cast<TRV_SearchRuleWDayDlg*>(dialog)->GetBox(1)->setChecked(true); });
             row.GetSelectButton()->click();
         },
         none, "Select one or more week days."},
        {38,
         [](TRV_SearchRuleControl& row) {
             AnswerNextDialog([](QWidget* dialog) { static_cast<TRV_SearchRuleWDayDlg*>(dialog)->GetBox(5)->setChecked(true); });
             row.GetSelectButton()->click();
         },
         none, "Select one or more week days."},
        {18,
         [](TRV_SearchRuleControl& row) {
             // The tag is chosen by position, so the tag box must already be filled from the
             // default tags of the configuration passed to the row.
             row.GetTagBox()->setCurrentIndex(2);
             row.GetValueEdit()->setText("Canon");
         },
         none, "Enter an EXIF TAG value to search for."},
        {29, none, nullptr, nullptr},
        {14,
         [](TRV_SearchRuleControl& row) {
             // A stored category (the class tree is where a new one is picked).
             TRV_SearchRuleClass category;
             category.SetModuleName("Default");
             category.SetClassName("PDF Documents");
             category.SetDisplayName("PDF Documents");
             ASSERT_EQ(row.SetRule(&category), 1);
             EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "PDF Documents");
         },
         none, "Select a file category"},
        {26, nullptr, none, "Please, specify at least one meta search command."},
        {0, nullptr, none, "The list of nested file search rules is empty."},
        {33, none, nullptr, nullptr},
    };
    // One configuration serves the rows of all cases. Its tags are loaded before the first row is
    // made, and it is declared outside the loop so that it outlives them.
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        TRV_SearchRuleControl row(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
        ASSERT_EQ(row.SetRuleType(c.Code), 1);
        ASSERT_EQ(row.GetRuleTypeCode(), c.Code);
        if (c.Invalid) {
            c.Invalid(row);
            // Created after the setup, so the count of one covers the message from Validate alone.
            FakePrompt prompt;
            EXPECT_EQ(row.Validate(nullptr), 0);
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        }
        // Cases without a valid setup end here, after their refusal was checked.
        if (!c.Valid)
            continue;
        // A second row is used so that nothing entered by the bad setup can reach the stored rule.
        TRV_SearchRuleControl fresh(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
        fresh.SetRuleType(c.Code);
        c.Valid(fresh);
        {
            // The inner block limits this prompt to the valid check, which must pass without a
            // message.
            FakePrompt prompt;
            EXPECT_EQ(fresh.Validate(nullptr), 1);
            EXPECT_TRUE(prompt.Messages.empty());
        }
        TRV_SearchRuleList first;
        ASSERT_EQ(fresh.AddRule(&first), 1);
        ASSERT_EQ(first.GetRuleCount(), 1u);
        EXPECT_EQ(FirstRule(first)->GetRuleType(), c.Code);
        // The loaded row starts as a "File Name" row, so SetRule has to switch the kind as well as
        // fill the values. Storing it again and comparing the rule XML shows a value that is lost
        // on either way.
        TRV_SearchRuleControl loaded(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
        ASSERT_EQ(loaded.SetRule(FirstRule(first)), 1);
        TRV_SearchRuleList second;
        ASSERT_EQ(loaded.AddRule(&second), 1);
        EXPECT_EQ(RuleXml(*FirstRule(second)), RuleXml(*FirstRule(first)));
    }
}

TEST(GuiRuleRow, RefusesExpressionsAndSignaturesTheRunWouldRefuse)
{
    // Operator 19 is "Match RegEx", 10 "Contains"; the hash row starts on
    // MD5 (32 digits).
    struct Case {
        uint32_t Code;
        int Operator;
        // The offsets in the messages follow from these texts: "(unclosed" has 9 characters and
        // "[bad" has 4, so both are reported at their end, while "a{2,1}" is reported at 5, where
        // the closing brace stands.
        const char* Value;
        // The text "(unclosed" is refused under operator 19 and accepted under 10, so the operator
        // decides whether the expression is checked. For the hash, "ABC" has the wrong length, the
        // value ending in "g" has 32 characters but a bad digit, and upper-case digits pass.
        const char* Refusal;  // null: accepted
    } cases[] = {
        {1, 19, "(unclosed", "The regular expression is not valid: missing closing parenthesis at offset 9."},
        {2, 19, "[bad", "The regular expression is not valid: missing terminating ] for character class at offset 4."},
        {13, 19, "a{2,1}", "The regular expression is not valid: numbers out of order in {} quantifier at offset 5."},
        {1, 19, "^report-[0-9]+\\.txt$", nullptr},
        {1, 10, "(unclosed", nullptr},
        {41, 0, "ABC", "A MD5 hash signature is 32 hexadecimal digits (0-9, A-F)."},
        {41, 0, "d41d8cd98f00b204e9800998ecf8427g", "A MD5 hash signature is 32 hexadecimal digits (0-9, A-F)."},
        {41, 0, "D41D8CD98F00B204E9800998ECF8427E", nullptr},
    };
    TRV_HbkConfigUser user(nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        TRV_SearchRuleControl row(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
        ASSERT_EQ(row.SetRuleType(c.Code), 1);
        ChooseOperator(row, c.Operator);
        row.GetValueEdit()->setText(c.Value);
        // Created after the value is entered, so it records what Validate reports and nothing
        // earlier.
        FakePrompt prompt;
        EXPECT_EQ(row.Validate(nullptr), c.Refusal ? 0 : 1);
        if (!c.Refusal) {
            EXPECT_TRUE(prompt.Messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Text, c.Refusal);
    }
}

TEST(GuiRuleRow, StoresTheValuesTheEngineReads)
{
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    // A regular expression is kept as typed, a plain pattern upper-cased.
    ChooseOperator(row, 19);
    row.GetValueEdit()->setText("a.*\\.TXT");
    TRV_SearchRuleList list;
    ASSERT_EQ(row.AddRule(&list), 1);
    // Changing the case of an expression can change its meaning: \d matches a digit and \D
    // anything but a digit.
    EXPECT_STREQ(static_cast<TRV_SearchRuleName*>(FirstRule(list))->GetValue(), "a.*\\.TXT");

    // The same row goes through the kinds one after another, so each block also relies on
    // SetRuleType replacing the previous kind's widgets.
    row.SetRuleType(6);
    row.GetValueEdit()->setText("jpg png gif");
    TRV_SearchRuleList exts;
    ASSERT_EQ(row.AddRule(&exts), 1);
    auto* ext = static_cast<TRV_SearchRuleExt*>(FirstRule(exts));
    // The text is split at the blanks, so three words become three extensions, stored in upper
    // case. Loading them back joins them with blanks again.
    ASSERT_EQ(ext->GetExtCount(), 3u);
    EXPECT_STREQ(ext->GetExtension(0), "JPG");
    EXPECT_STREQ(ext->GetExtension(2), "GIF");
    TRV_SearchRuleControl back(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    back.SetRule(ext);
    EXPECT_EQ(back.GetValueEdit()->text().toStdString(), "JPG PNG GIF");

    row.SetRuleType(12);
    row.GetValueEdit()->setText("4d 5a");
    TRV_SearchRuleList patterns;
    ASSERT_EQ(row.AddRule(&patterns), 1);
    auto* pattern = static_cast<TRV_SearchRulePattern*>(FirstRule(patterns));
    // The two digit pairs become two bytes, 0x4D and 0x5A. The row writes them back in upper case
    // whatever case was typed.
    ASSERT_EQ(pattern->GetLength(), 2u);
    EXPECT_EQ(pattern->GetPattern()[0], 0x4D);
    back.SetRule(pattern);
    EXPECT_EQ(back.GetValueEdit()->text().toStdString(), "4D 5A");

    row.SetRuleType(7);
    ChooseOperator(row, 5);
    row.GetValueSpin()->setValue(10);
    row.GetRangeSpin()->setValue(20);
    row.GetUnitsBox()->setCurrentIndex(1);
    TRV_SearchRuleList sizes;
    ASSERT_EQ(row.AddRule(&sizes), 1);
    auto* size = static_cast<TRV_SearchRuleSize*>(FirstRule(sizes));
    // The rule keeps the number as entered and the unit beside it: 10 and unit 1, not the product
    // of the two.
    EXPECT_EQ(size->GetSize1(), 10u);
    EXPECT_EQ(size->GetSize2(), 20u);
    EXPECT_EQ(size->GetUnits(), 1u);

    // A relative time stores 0 whatever the disabled widgets show.
    row.SetRuleType(10);
    // The number and the units are filled under operator 2, which enables them. Operator 16 then
    // switches them off, and the 9 and the 3 left in them must not reach the rule.
    ChooseOperator(row, 2);
    row.GetValueSpin()->setValue(9);
    row.GetUnitsBox()->setCurrentIndex(3);
    ChooseOperator(row, 16);
    EXPECT_FALSE(row.GetValueSpin()->isEnabled());
    TRV_SearchRuleList times;
    ASSERT_EQ(row.AddRule(&times), 1);
    auto* time = static_cast<TRV_SearchRuleTime*>(FirstRule(times));
    EXPECT_EQ(time->GetTime1(), 0u);
    EXPECT_EQ(time->GetUnits(), 0u);

    row.SetRuleType(16);
    ChooseOperator(row, 1);
    row.GetDateEdit()->setDate(QDate(2024, 3, 5));
    TRV_SearchRuleList dates;
    ASSERT_EQ(row.AddRule(&dates), 1);
    // The date is stored as text with colons, and month and day are padded to two digits: 5 March
    // becomes "03:05".
    EXPECT_STREQ(static_cast<TRV_SearchRuleDate*>(FirstRule(dates))->GetTime1(), "2024:03:05");
}

TEST(GuiRuleRow, KindAndOperatorSwitchesShapeTheWidgets)
{
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    row.SetRuleType(41);
    // The option box is shared by several kinds and refilled at a switch: 4 entries for the hash
    // kind, then 12 for the program file kind.
    EXPECT_EQ(row.GetOptionBox()->count(), 4);
    row.SetRuleType(35);
    ASSERT_EQ(row.GetOptionBox()->count(), 12);
    EXPECT_EQ(row.GetOptionBox()->itemText(0).toStdString(), "Company Name");

    row.SetRuleType(22);
    EXPECT_EQ(row.GetValueSpin()->suffix().toStdString(), " Characters");
    EXPECT_EQ(row.GetValueSpin()->maximum(), 4096);
    ChooseOperator(row, 5);
    // The range widgets exist just while a range operator is chosen, and the getters give null
    // afterwards. Ask for them again after a switch of operator instead of keeping the pointer.
    ASSERT_NE(row.GetRangeLabel(), nullptr);
    EXPECT_EQ(row.GetRangeLabel()->text().toStdString(), "To:");
    EXPECT_EQ(row.GetRangeSpin()->value(), 1000);
    ChooseOperator(row, 2);
    EXPECT_EQ(row.GetRangeLabel(), nullptr);
    EXPECT_EQ(row.GetRangeSpin(), nullptr);
    row.SetRuleType(7);
    // Suffix and maximum belong to the kind. Without a reset the size row would still read "
    // Characters" and stop at 4096.
    EXPECT_TRUE(row.GetValueSpin()->suffix().isEmpty());
    EXPECT_EQ(row.GetValueSpin()->maximum(), 1048576);
    row.SetRuleType(12);
    EXPECT_EQ(row.GetValueSpin()->prefix().toStdString(), "Pos: ");
    row.SetRuleType(7);
    // The position prefix of the pattern kind has to go in the same way as the suffix above.
    EXPECT_TRUE(row.GetValueSpin()->prefix().isEmpty());

    // Relative times start on "Today" with number and units off.
    row.SetRuleType(9);
    EXPECT_EQ(row.GetOperatorBox()->currentText().toStdString(), "Today");
    EXPECT_FALSE(row.GetValueSpin()->isEnabled());
    EXPECT_FALSE(row.GetUnitsBox()->isEnabled());
    // The enabled state follows the operator in both directions: 2 turns the number on, and 18
    // turns the units off again.
    ChooseOperator(row, 2);
    EXPECT_TRUE(row.GetValueSpin()->isEnabled());
    ChooseOperator(row, 18);
    EXPECT_FALSE(row.GetUnitsBox()->isEnabled());

    // Selecting the current kind again keeps what was entered.
    row.SetRuleType(1);
    row.GetValueEdit()->setText("kept");
    row.SetRuleType(1);
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "kept");

    // Enter in a text field is passed on, also after a read-only kind.
    TRV_SearchRuleControlEx wrapper(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL, 0);
    int enter = 0;
    QObject::connect(&wrapper, &TRV_SearchRuleControlEx::ReturnPressed, [&] { ++enter; });
    // Kind 29 comes first so that the text field for kind 6 is set up anew. The wrapper has to be
    // connected to that field exactly once: a lost connection would count 0, a doubled one 2.
    wrapper.GetRuleControl()->SetRuleType(29);
    wrapper.GetRuleControl()->SetRuleType(6);
    emit wrapper.GetRuleControl()->GetValueEdit()->returnPressed();
    EXPECT_EQ(enter, 1);
}

namespace {

// A row control's state as text: a number, a text, the current item, a date
// (yyyy-MM-dd) or a time (HH:mm:ss); "(none)" when the kind lacks it.
std::string ControlState(const QWidget* control)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return std::to_string(spin->value());
    if (auto* date = qobject_cast<const QDateEdit*>(control))
        return date->date().toString(Qt::ISODate).toStdString();
    if (auto* time = qobject_cast<const QTimeEdit*>(control))
        return time->time().toString(Qt::ISODate).toStdString();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText().toStdString();
    // A null control ends here too, because qobject_cast gives null for null. That is what a kind
    // without the asked control relies on.
    return "(none)";
}

// The counterpart of ControlState, using the same text form, so a state read from one control can
// be entered into another of its type. A control of another type is left alone.
void EnterState(QWidget* control, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(value.toInt());
    else if (auto* date = qobject_cast<QDateEdit*>(control))
        date->setDate(QDate::fromString(value, Qt::ISODate));
    else if (auto* time = qobject_cast<QTimeEdit*>(control))
        time->setTime(QTime::fromString(value, Qt::ISODate));
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(value);
    else if (auto* box = qobject_cast<QComboBox*>(control))
        box->setCurrentText(value);
}

}  // namespace

TEST(GuiRuleRow, KindSwitchCarriesTheNumberDateAndTimeTheKindsShare)
{
    using Widget = TRV_HbkSearchRuleWidget;
    struct Case {
        uint32_t From;
        uint32_t To;
        // The same control is asked for before and after the switch, and the new kind may not have
        // it.
        Widget::Control Control;
        const char* Typed;
        const char* Expected;
    };
    // Two numeric cases show the limit at work: 3000 fits the name length kind, which goes up to
    // 4096, but kind 28 holds it to 100, and a size of 1000000 becomes 100000 in kind 9.
    const Case cases[] = {
        // The number of the numeric kinds goes on, held to the new range.
        {7, 22, Widget::ControlSpin, "300", "300"},
        {22, 28, Widget::ControlSpin, "3000", "100"},
        {7, 9, Widget::ControlSpin, "1000000", "100000"},
        {9, 42, Widget::ControlSpin, "12", "12"},
        // The date and the time of day go on within their family.
        {16, 17, Widget::ControlDate, "2020-02-03", "2020-02-03"},
        {31, 30, Widget::ControlTime, "10:20:30", "10:20:30"},
        // Choosing the current kind again rebuilds nothing.
        {1, 1, Widget::ControlValue, "kept", "kept"},
        {10, 10, Widget::ControlUnits, "Weeks", "Weeks"},
        // Everything else starts from the new kind's own values: the text
        // fields, the refilled units, the pattern's byte position.
        {1, 6, Widget::ControlValue, "abc", ""},
        {21, 11, Widget::ControlValue, "abc", "Select File Attributes"},
        {9, 10, Widget::ControlUnits, "Weeks", "Days"},
        {12, 7, Widget::ControlSpin, "40", "0"},
        {7, 12, Widget::ControlSpin, "40", "0"},
        // Kinds that share nothing.
        {16, 7, Widget::ControlDate, "2020-02-03", "(none)"},
        {7, 29, Widget::ControlSpin, "40", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " to " + std::to_string(c.To));
        TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
        ASSERT_EQ(row.SetRuleType(c.From), 1);
        // Relative times take a number under a value operator only.
        if (c.From >= 8 && c.From <= 10)
            ChooseOperator(row, 2);
        QWidget* typedInto = row.GetKindWidget()->GetControl(c.Control);
        ASSERT_NE(typedInto, nullptr);
        EnterState(typedInto, c.Typed);
        // A spin box holds a number to its range, and a combo box ignores a text that it does not
        // list. This check shows that the typed value really got in before the switch is judged.
        ASSERT_EQ(ControlState(typedInto), c.Typed);
        ASSERT_EQ(row.SetRuleType(c.To), 1);
        EXPECT_EQ(row.GetRuleTypeCode(), c.To);
        // The control is fetched again here, since the pointer taken before the switch may belong
        // to a widget that the new kind has replaced.
        EXPECT_EQ(ControlState(row.GetKindWidget()->GetControl(c.Control)), c.Expected);
    }
}

TEST(GuiRuleRow, UpdateReplacesAnotherKindInPlaceAndRefusesUnknownIds)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRuleList list;
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list.AddRule(&factory, "EXTENSION", &rule), 1);
    ASSERT_EQ(list.AddRule(&factory, "NAME", &rule), 1);
    ASSERT_EQ(list.AddRule(&factory, "DEPTH", &rule), 1);
    // IDs are given out from 0 in the order of adding, so the second rule, NAME, has ID 1.
    uint32_t nameId = 1;
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    row.SetRuleType(7);
    row.GetValueSpin()->setValue(5);
    // No rule has ID 99, so the call returns 0. The list must keep its count, and the rule in the
    // middle must still be of kind 1.
    EXPECT_EQ(row.UpdateRule(&list, 99), 0);
    EXPECT_EQ(list.GetRuleCount(), 3u);
    EXPECT_EQ(list.GetRuleList()->GetHead()->m_Next->m_Item->GetRuleType(), 1u);
    ASSERT_EQ(row.UpdateRule(&list, nameId), 1);
    ASSERT_EQ(list.GetRuleCount(), 3u);
    auto* second = list.GetRuleList()->GetHead()->m_Next->m_Item;
    EXPECT_EQ(second->GetRuleType(), 7u);
    // A rule of another kind is a new rule with a new ID in the old place. Code that remembers the
    // old ID has to read it again, as the last lookup shows.
    EXPECT_NE(second->GetRuleId(), nameId);
    EXPECT_EQ(list.GetRule(nameId, &rule), 0);
}

TEST(GuiRuleRow, WrapperButtonsAskToAddOrDelete)
{
    // The last argument is the row's ID. With 0 the button asks to add a row, with another ID it
    // asks to delete and passes that ID on, here 5.
    TRV_SearchRuleControlEx first(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL, 0);
    TRV_SearchRuleControlEx later(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL, 5);
    EXPECT_EQ(first.GetButton()->toolTip().toStdString(), "Add Rule");
    EXPECT_EQ(later.GetButton()->toolTip().toStdString(), "Delete Rule");
    EXPECT_EQ(first.GetButton()->size(), QSize(24, 24));
    int add = 0;
    std::vector<int> remove;
    QObject::connect(&first, &TRV_SearchRuleControlEx::AddRuleControl, [&] { ++add; });
    QObject::connect(&later, &TRV_SearchRuleControlEx::DeleteRuleControl, [&](int id) { remove.push_back(id); });
    first.GetButton()->click();
    later.GetButton()->click();
    EXPECT_EQ(add, 1);
    ASSERT_EQ(remove.size(), 1u);
    EXPECT_EQ(remove[0], 5);
}

TEST(GuiRuleDialogs, AttributeAndWeekDayMasksPassThrough)
{
    TRV_HbkSearchRuleAttrDlg attr(nullptr);
    EXPECT_EQ(attr.windowTitle().toStdString(), "Select File Attributes");
    EXPECT_EQ(attr.height(), 140);
    EXPECT_GE(attr.width(), 380);
    attr.SetAttributes(0x21);
    int checked = 0;
    for (int i = 0; i < TRV_HbkSearchRuleAttrDlg::BOX_COUNT; ++i)
        checked += attr.GetBox(i)->isChecked() ? 1 : 0;
    // 0x21 has two bits set, so exactly two boxes may be ticked.
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(attr.GetBox(0)->isChecked());
    EXPECT_TRUE(attr.GetBox(6)->isChecked());
    uint32_t mask = 0;
    attr.SetAttributes(0x10);  // a bit without a box is kept
    attr.GetBox(3)->setChecked(true);
    attr.GetBox(9)->setChecked(true);
    attr.GetAttributes(&mask);
    // 0x16 is the kept 0x10 plus the two bits of boxes 3 and 9. It also shows that setting 0x10
    // cleared the boxes ticked for 0x21, whose bits would otherwise still be in the mask.
    EXPECT_EQ(mask, 0x16u);

    TRV_SearchRuleWDayDlg days(nullptr);
    EXPECT_EQ(days.windowTitle().toStdString(), "Select Week Days");
    EXPECT_EQ(days.height(), 116);
    EXPECT_GE(days.width(), 380);
    days.FillDialog(0x41);
    days.GetData(&mask);
    // 0x41 is bit 0 for Sunday and bit 6 for Saturday.
    EXPECT_EQ(mask, 0x41u);
    // Bit 7 lies past the seven days and is dropped, whereas the attribute dialog keeps a bit that
    // it has no box for.
    days.FillDialog(0x80);
    days.GetData(&mask);
    EXPECT_EQ(mask, 0u);

    char text[260];
    // The return value is the length of the text without its terminator: 6 for "Sunday", 1 for the
    // blank and 8 for "Saturday" make 15.
    EXPECT_EQ(TRV_SearchRuleControl::BuildWDayMaskDescription(0x41, text, sizeof(text)), 15);
    EXPECT_STREQ(text, "Sunday Saturday");
    TRV_SearchRuleControl::BuildAttrMaskDescription(0x21, text, sizeof(text));
    EXPECT_STREQ(text, "ARCHIVE READONLY");

    // Cancel leaves the row's mask and text as they were.
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    row.SetRuleType(11);
    // The last argument makes the helper reject the dialog, so the ticked box must not reach the
    // mask or the text.
    AnswerNextDialog([](QWidget* dialog) { static_cast<TRV_HbkSearchRuleAttrDlg*>(dialog)->GetBox(1)->setChecked(true); },
                     false);
    row.GetSelectButton()->click();
    EXPECT_EQ(row.GetAttributeMask(), 0u);
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Select File Attributes");
}

TEST(GuiRuleDialogs, RuleListDialogRowsFillReadBackAndResize)
{
    TRV_SearchRulesDialog dialog(nullptr, nullptr, nullptr, "Rules", 1);
    EXPECT_EQ(dialog.GetRowCount(), 1);
    EXPECT_EQ(dialog.height(), 108);
    TRV_SearchRuleList list;
    {
        // The document and the factory go out of scope at the end of this block, while the
        // imported list is used to the end of the test.
        test_support::ParsedXml doc(
            "<rules logic='NOR'><name op='CS'>REPORT</name><size op='GT'>KBytes(10)</size><extension>PDF</extension></rules>");
        ASSERT_TRUE(doc.Parsed());
        TRV_SearchRuleFactory factory(nullptr, 1);
        ASSERT_EQ(list.ImportXml(doc.Root(), &factory), 1);
    }
    ASSERT_EQ(dialog.FillDialog(&list), 1);
    // Three rules give three rows, not four, so the empty row that a new dialog starts with is
    // used up by the fill.
    EXPECT_EQ(dialog.GetRowCount(), 3);
    // Two more rows add 60 to the height, which is 30 for one row; 108 is the height with a single
    // row.
    EXPECT_EQ(dialog.height(), 168);
    EXPECT_EQ(dialog.GetLogicBox()->currentText().toStdString(), "Exclude Any Rules");
    std::string before = RuleXml(list);
    TRV_SearchRuleList copy;
    ASSERT_EQ(dialog.UpdateSearchRules(&copy), 1);
    EXPECT_EQ(RuleXml(copy), before);

    // Two rows asking to go within the same turn both go; the first stays.
    dialog.GetRow(1)->GetButton()->click();
    // Index 2 still names the third row because a row is not removed inside its own click. The
    // removal waits for the event loop, which is why the test waits for the count below.
    dialog.GetRow(2)->GetButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return dialog.GetRowCount() == 1; }));
    EXPECT_EQ(dialog.height(), 108);
    // The first row's button adds a row at once, without a turn of the event loop.
    dialog.GetRow(0)->GetButton()->click();
    EXPECT_EQ(dialog.GetRowCount(), 2);
    // The rows made before had the IDs 0, 1 and 2. The new row gets 3 although two of those are
    // free again, so an ID is not used twice here.
    EXPECT_EQ(dialog.GetRow(1)->GetRuleId(), 3u);

    // An empty value keeps the dialog open with the row's message.
    FakePrompt prompt;
    // The first row still holds the name from the list and passes, so the one message comes from
    // the empty row that was just added.
    dialog.Accept();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Enter a file name pattern to search for.");
}

// A list of depth three made in the dialogs equals the same rules written by
// hand in rule XML, and matches the same files.
TEST(GuiRuleDialogs, NestedListOfDepthThreeMadeInTheDialogsEqualsHandWrittenRules)
{
    TRV_SearchRulesDialog dialog(nullptr, nullptr, nullptr, "Rules", 1);
    // The dialog opens with one "File Name" row, so the outer name rule needs no SetRuleType.
    TRV_SearchRuleControl* outer = dialog.GetRow(0)->GetRuleControl();
    outer->GetValueEdit()->setText("report");
    TRV_SearchRuleControl* nestedRow = dialog.DoAddRuleControl()->GetRuleControl();
    nestedRow->SetRuleType(0);
    ChooseOperator(*nestedRow, 1);  // Match All
    // Queued for the click on the nested row further down. The code inside runs while that click
    // is still blocking, and it queues the answer for the third dialog in the same way.
    AnswerNextDialog([](QWidget* second) {
        auto* rules = static_cast<TRV_SearchRulesDialog*>(second);
        rules->GetRow(0)->GetRuleControl()->SetRuleType(6);
        rules->GetRow(0)->GetRuleControl()->GetValueEdit()->setText("pdf txt");
        TRV_SearchRuleControl* inner = rules->DoAddRuleControl()->GetRuleControl();
        // The operator of this row is left as it is, and the innermost list is then stored with
        // the logic OR.
        inner->SetRuleType(0);
        AnswerNextDialog([](QWidget* third) {
            auto* deepest = static_cast<TRV_SearchRulesDialog*>(third);
            TRV_SearchRuleControl* size = deepest->GetRow(0)->GetRuleControl();
            size->SetRuleType(22);
            ChooseOperator(*size, 2);
            size->GetValueSpin()->setValue(12);
            // Accept takes the rows over into the list, so it has to come after the value is set.
            deepest->Accept();
        });
        inner->GetSelectButton()->click();
        // The click has returned, so the innermost dialog is closed and its single rule is
        // counted. The outer row further down counts two: the extension rule and this nested list.
        EXPECT_EQ(inner->GetValueEdit()->text().toStdString(), "1 Nested Search Rule");
        rules->Accept();
    });
    nestedRow->GetSelectButton()->click();
    EXPECT_EQ(nestedRow->GetValueEdit()->text().toStdString(), "2 Nested Search Rules");
    // Index 1 is the logic AND. It is set on the outermost list here, since nested lists get
    // theirs from the operator of their row.
    dialog.GetLogicBox()->setCurrentIndex(1);
    TRV_SearchRuleList made;
    ASSERT_EQ(dialog.UpdateSearchRules(&made), 1);

    TRV_SearchRuleList written;
    rules_test::ImportRules(&written,
                            "<rules logic='AND'><name op='CS'>report</name><rules logic='AND'>"
                            "<extension>pdf txt</extension><rules logic='OR'><nlength op='GT'>12</nlength></rules>"
                            "</rules></rules>");
    // Equal XML shows the same structure; the loop after it checks that both lists also decide
    // alike for five paths.
    EXPECT_EQ(RuleXml(made), RuleXml(written));
    for (const char* path : {"/d/report-2024.pdf", "/d/report.pdf", "/d/annual-report.txt", "/d/report-2024.doc",
                             "/d/notes.pdf"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(rules_test::Matches(made, path), rules_test::Matches(written, path));
    }
    // The name "report-2024.pdf" has 15 characters and passes the limit of more than 12.
    // "report.pdf" has 10 and fails, although its whole path has 13, so the length is that of the
    // name.
    EXPECT_TRUE(rules_test::Matches(made, "/d/report-2024.pdf"));
    EXPECT_FALSE(rules_test::Matches(made, "/d/report.pdf"));

    // Loaded again into a new dialog and read back, the list is the same.
    TRV_SearchRulesDialog again(nullptr, nullptr, nullptr, "Rules", 1);
    ASSERT_EQ(again.FillDialog(&made), 1);
    TRV_SearchRuleList reread;
    ASSERT_EQ(again.UpdateSearchRules(&reread), 1);
    EXPECT_EQ(RuleXml(reread), RuleXml(made));
}

TEST(GuiRuleDialogs, Screenshot)
{
    TRV_HbkConfigUser user(nullptr, nullptr);
    user.InitDefaultExifTags();
    TRV_SearchRulesDialog dialog(nullptr, nullptr, &user, "Nested File Search Rules", 1);
    const uint32_t codes[] = {1,  6,  3,  7,  11, 21, 36, 34, 37, 9,  10, 8,  16, 17, 15, 39, 40, 38, 31,
                              32, 30, 13, 12, 41, 35, 25, 18, 24, 23, 22, 42, 28, 29, 0,  14, 33, 26};
    for (size_t i = 0; i < sizeof(codes) / sizeof(codes[0]); ++i) {
        // A new dialog already has one row, so the first code goes into it and the other codes
        // each add one.
        TRV_SearchRuleControlEx* row = i == 0 ? dialog.GetRow(0) : dialog.DoAddRuleControl();
        row->GetRuleControl()->SetRuleType(codes[i]);
    }
    // Row numbers follow the code table: entry 3 is code 7, the size kind, and entries 0 and 1 are
    // the name and the extension.
    TRV_SearchRuleControl* size = dialog.GetRow(3)->GetRuleControl();
    ChooseOperator(*size, 5);
    size->GetRangeSpin()->setValue(100);
    dialog.GetRow(0)->GetRuleControl()->GetValueEdit()->setText("report");
    dialog.GetRow(1)->GetRuleControl()->GetValueEdit()->setText("PDF TXT");
    TakeScreenshot(&dialog, "rule_rows_dialog");

    TRV_HbkSearchRuleAttrDlg attr(nullptr);
    attr.SetAttributes(0x21);
    TakeScreenshot(&attr, "rule_attributes_dialog");
    TRV_SearchRuleWDayDlg days(nullptr);
    days.FillDialog(0x41);
    TakeScreenshot(&days, "rule_week_days_dialog");
}

TEST(GuiRuleDialogs, SearchPatternDialogFillsAndWritesAPattern)
{
    TRV_SearchPattern pattern(nullptr);
    {
        TRV_SearchPatternDlg dialog(nullptr, "Add Search Pattern");
        EXPECT_EQ(dialog.size(), QSize(448, 176));
        EXPECT_EQ(dialog.GetOperatorBox()->currentText().toStdString(), "Contains Search Pattern");
        EXPECT_EQ(dialog.GetModeBox()->currentText().toStdString(), "Search Case Sensitive");
        // Without a search text UpdatePattern returns 0 and leaves the pattern as it was.
        EXPECT_EQ(dialog.UpdatePattern(&pattern), 0);
        EXPECT_STREQ(pattern.GetData(), "");
        dialog.GetTextEdit()->setText("$RGX inv[o0]ice");
        dialog.GetNameEdit()->setText(QString(130, QChar(0x00E9)));  // 260 bytes in UTF-8
        dialog.GetOperatorBox()->setCurrentIndex(1);
        dialog.GetModeBox()->setCurrentIndex(1);
        ASSERT_EQ(dialog.UpdatePattern(&pattern), 1);
        TakeScreenshot(&dialog, "rule_search_pattern_dialog");
    }
    EXPECT_STREQ(pattern.GetData(), "$RGX inv[o0]ice");
    // The second entry of the operator box stands for operator code 11, so the position in the box
    // is not the stored value.
    EXPECT_EQ(pattern.GetOperator(), 11u);
    EXPECT_EQ(pattern.GetMode(), 1u);
    // The 260 bytes of the name do not fit, and at most 259 are kept, cut from 130 characters of
    // two bytes each.
    EXPECT_LE(strlen(pattern.GetName()), 259u);
    TRV_SearchPatternDlg edit(nullptr, "Edit Search Pattern");
    edit.FillDialog(&pattern);
    EXPECT_EQ(edit.GetTextEdit()->text().toStdString(), "$RGX inv[o0]ice");
    EXPECT_EQ(edit.GetOperatorBox()->currentIndex(), 1);
    EXPECT_EQ(edit.GetModeBox()->currentIndex(), 1);
    EXPECT_EQ(edit.GetTextEdit()->maxLength(), 260);
}

TEST(GuiRuleDialogs, PatternSetDialogEditsACopyUntilOk)
{
    TRV_SearchPatternSet root(nullptr, "Root");
    // Receives the set that AddSet creates inside the root. Both dialogs work on this nested set,
    // not on the root.
    TRV_SearchPatternSet* nested = nullptr;
    ASSERT_EQ(root.AddSet("Invoices", &nested), 1);
    ASSERT_EQ(nested->AddPattern("INVOICE", 10, 1), 1);
    FakePrompt prompt;
    {
        TRV_SearchPatternSetDlg dialog(nullptr, nested);
        dialog.FillDialog();
        ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 1);
        EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(1).toStdString(), "Pattern");
        // Add a pattern, then cancel: the set is as it was.
        QTimer::singleShot(0, [] {
            auto* add = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(add, nullptr);
            static_cast<TRV_SearchPatternDlg*>(add)->GetTextEdit()->setText("TOTAL");
            add->accept();
        });
        dialog.AddPattern();
        // The view shows two patterns while the set itself still has one; the check after the
        // block proves that cancelling left it so.
        EXPECT_EQ(dialog.GetView()->topLevelItemCount(), 2);
        dialog.reject();
    }
    EXPECT_EQ(nested->GetPatternCount(), 1u);
    {
        TRV_SearchPatternSetDlg dialog(nullptr, nested);
        dialog.FillDialog();
        // Emptying the list is allowed while editing. Accept is the step that refuses a set
        // without patterns and leaves the dialog open for a new one.
        dialog.DeleteAllPatterns();
        dialog.Accept();
        EXPECT_EQ(dialog.result(), 0);
        // The prompt serves both dialogs of this test, so the latest message is the one to look
        // at.
        EXPECT_EQ(prompt.Messages.back().Text, "Please, specify at least one text pattern to search for.");
        // Clears the current item so that DeletePattern has nothing to act on.
        dialog.GetView()->setCurrentItem(nullptr);
        dialog.DeletePattern();
        EXPECT_EQ(prompt.Messages.back().Text, "Select an item to delete.");
        QTimer::singleShot(0, [] {
            auto* add = dynamic_cast<TRV_SearchPatternDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(add, nullptr);
            add->GetTextEdit()->setText("PAID");
            add->GetOperatorBox()->setCurrentIndex(1);
            add->accept();
        });
        dialog.AddPattern();
        dialog.GetLogicBox()->setCurrentIndex(1);
        dialog.Accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Accept checks the edited copy, and this call then writes it into the set that the dialog
        // was opened for.
        ASSERT_EQ(dialog.UpdatePatternSet(), 1);
        TakeScreenshot(&dialog, "rule_pattern_set_dialog");
    }
    // The deleted "INVOICE" and the cancelled "TOTAL" are both absent: "PAID" is the one pattern
    // left, and the name of the set is unchanged.
    ASSERT_EQ(nested->GetPatternCount(), 1u);
    EXPECT_STREQ(nested->GetPatternList()->GetHead()->m_Item->GetData(), "PAID");
    EXPECT_EQ(nested->GetPatternList()->GetHead()->m_Item->GetOperator(), 11u);
    EXPECT_EQ(nested->GetLogic(), 1u);
    EXPECT_STREQ(nested->GetName(), "Invoices");
}

// The Meta Search row: its dialog edits a copy; Cancel leaves the row's
// rule as it was, Ok takes the commands and patterns made in it.
TEST(GuiRuleDialogs, MetaSearchRowEditsItsRuleInTheDialogs)
{
    FakePrompt prompt;
    TRV_SearchRuleControl row(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    row.SetRuleType(26);
    ASSERT_NE(row.GetSelectButton(), nullptr);
    EXPECT_EQ(row.Validate(nullptr), 0);
    EXPECT_EQ(prompt.Messages.back().Text, "Please, specify at least one meta search command.");

    // Plays the same session twice, first cancelled and then accepted. Each entry dialog is
    // answered by a timer set just before the call that opens it.
    auto fill = [](QWidget* modal, bool accept) {
        auto* dialog = dynamic_cast<TRV_SearchRuleCmdExDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Accept();  // nothing yet: refused
        QTimer::singleShot(0, [] {
            auto* command = dynamic_cast<TRV_SearchRuleCmdExCmdDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(command, nullptr);
            // The refusal leaves the command dialog open, so the same lambda can fill in the
            // fields and accept again.
            command->Accept();  // empty extensions: refused
            command->GetExtensionsEdit()->setText("pdf");
            command->GetCommandEdit()->setText("pdftotext $FILE -");
            command->GetTimeoutBox()->setCurrentIndex(3);
            command->Accept();
        });
        dialog->AddCommand();
        QTimer::singleShot(0, [] {
            auto* pattern = dynamic_cast<TRV_SearchPatternDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pattern, nullptr);
            pattern->GetTextEdit()->setText("INVOICE");
            pattern->accept();
        });
        dialog->AddPattern();
        // One command and one pattern are expected in both rounds. In the second round this shows
        // that those made in the cancelled one were dropped.
        EXPECT_EQ(dialog->GetCommandsView()->topLevelItemCount(), 1);
        EXPECT_EQ(dialog->GetCommandsView()->topLevelItem(0)->text(1).toStdString(), "PDF");
        EXPECT_EQ(dialog->GetPatternsView()->topLevelItemCount(), 1);
        if (accept) {
            TakeScreenshot(dialog, "rule_meta_search_dialog");
            dialog->Accept();
        } else {
            dialog->reject();
        }
    };
    // Capturing by reference works because the click below does not return before the dialog is
    // closed, so the lambda and its locals are still there.
    QTimer::singleShot(0, [&] { fill(QApplication::activeModalWidget(), false); });
    row.GetSelectButton()->click();
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "Add Meta Search Rules");
    QTimer::singleShot(0, [&] { fill(QApplication::activeModalWidget(), true); });
    row.GetSelectButton()->click();
    EXPECT_EQ(row.GetValueEdit()->text().toStdString(), "1 Meta Search Rule");
    // The prompt holds the messages of both rounds, so the two refusals are looked for anywhere in
    // the list instead of at a fixed place.
    std::vector<std::string> texts;
    for (const auto& asked : prompt.Messages)
        texts.push_back(asked.Text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Please, specify at least one command to execute."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Please, enter one or more file extensions to process."),
              texts.end());
    EXPECT_EQ(row.Validate(nullptr), 1);
    TRV_SearchRuleList list;
    ASSERT_EQ(row.AddRule(&list), 1);
    auto* rule = dynamic_cast<TRV_SearchRuleCmdEx*>(FirstRule(list));
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(rule->GetCommandCount(), 1u);
    EXPECT_STREQ(rule->GetCommands()->GetHead()->m_Item->CommandLine, "pdftotext $FILE -");
    // The fourth entry of the timeout box stands for the value 10, not for its index 3.
    EXPECT_EQ(rule->GetCommands()->GetHead()->m_Item->Timeout, 10u);
    EXPECT_EQ(rule->GetPatterns()->GetPatternCount(), 1u);
    // Loaded into a new row it stores the same rule again.
    TRV_SearchRuleControl loaded(nullptr, nullptr, nullptr, 1, TRV_RULE_KINDS_ALL);
    ASSERT_EQ(loaded.SetRule(rule), 1);
    TRV_SearchRuleList again;
    ASSERT_EQ(loaded.AddRule(&again), 1);
    EXPECT_EQ(RuleXml(*FirstRule(again)), RuleXml(*rule));
}

// Every kind's operator box (refilled for each kind) and the picture tag box
// show their entries whole in this system's font.
TEST(GuiRuleRow, EveryKindsOperatorsAndTheTagsShowWhole)
{
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_SearchRuleControl row(nullptr, nullptr, &user, 1, TRV_RULE_KINDS_ALL);
    // Makes sure that the loop below has kinds to go through; with an empty box it would pass
    // without checking anything.
    ASSERT_GT(row.GetKindBox()->count(), 20);
    for (int i = 0; i < row.GetKindBox()->count(); ++i) {
        // Choosing the entry switches the row to that kind, which refills the operator box before
        // it is measured.
        row.GetKindBox()->setCurrentIndex(i);
        SCOPED_TRACE(row.GetKindBox()->itemText(i).toStdString());
        EXPECT_EQ(CutComboEntries(row.GetOperatorBox()), std::vector<std::string>());
        // Kinds without a picture tag have no tag box, and the getter gives null for them. Where
        // there is one it must have entries, as an empty box would have nothing to cut.
        if (row.GetTagBox()) {
            EXPECT_GT(row.GetTagBox()->count(), 0);
            EXPECT_EQ(CutComboEntries(row.GetTagBox()), std::vector<std::string>());
        }
    }
}
