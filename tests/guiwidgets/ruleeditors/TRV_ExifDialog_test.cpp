// The EXIF tag dialog: the default tags, picking one, and the add, rename
// and delete checks of the customize mode on the user configuration's list.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "dialogs/TRV_EntryDlg.h"
#include "ruleeditors/TRV_ExifSelectDlg.h"

namespace {

// Runs the EXIF tag dialog over a user configuration that holds the 36 default tags, and checks
// the rows shown as well as the configuration's own tag list. Adding and editing open a modal
// entry dialog that blocks the test, so the answers are queued with AnswerExifEntries before the
// call that opens it. FakePrompt collects the messages in order, which lets a test compare a whole
// sequence of refusals at once. The last constructor argument of the dialog picks the mode: 0 to
// select a tag, 1 to customize the list.
struct ExifAnswer {
    const char* Id;  // nullptr: leave the ID row as it is
    const char* Name;
    bool Accept;
};

// Answers the coming entry dialogs in turn.
void AnswerExifEntries(std::deque<ExifAnswer> answers)
{
    // The zero timer fires once an event loop runs, here the loop of the modal entry dialog. The
    // lambda is mutable because it takes the answer off its own copy of the queue.
    QTimer::singleShot(0, [answers]() mutable {
        auto* entry = dynamic_cast<TRV_EntryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(entry, nullptr);
        ExifAnswer answer = answers.front();
        answers.pop_front();
        // An empty string differs from null here: it clears the ID field, which is how the missing
        // ID is entered.
        if (answer.Id)
            entry->GetEdit(0)->setText(answer.Id);
        entry->GetEdit(1)->setText(answer.Name);
        // The remaining answers are queued before this one is accepted, so after a refusal the
        // next answer is already waiting. Queued later, the entry dialog would wait for input for
        // ever.
        if (!answers.empty())
            AnswerExifEntries(answers);
        if (answer.Accept)
            entry->accept();
        else
            entry->reject();
    });
}

int ExifRow(const TRV_ExifSelectDlg& dialog, const char* name)
{
    auto* view = dialog.GetTagView();
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        // Column 1 holds the hexadecimal ID and column 2 the name. The compare is exact, so
        // "exposure time" does not find "Exposure Time".
        if (view->topLevelItem(i)->text(2) == name)
            return i;
    }
    return -1;
}

void SelectExifRow(TRV_ExifSelectDlg& dialog, const char* name)
{
    int row = ExifRow(dialog, name);
    // A failed ASSERT leaves this helper alone; the calling test goes on with the selection it
    // had.
    ASSERT_GE(row, 0) << name;
    dialog.GetTagView()->setCurrentItem(dialog.GetTagView()->topLevelItem(row));
}

std::vector<std::string> ExifTexts(const FakePrompt& prompt)
{
    std::vector<std::string> texts;
    for (const auto& asked : prompt.Messages)
        texts.push_back(asked.Text);
    return texts;
}

}  // namespace

TEST(GuiExifDialog, SelectModeShowsTheDefaultTagsAndHandsOneBack)
{
    FakePrompt prompt;
    TRV_HbkConfigUser user(nullptr, nullptr);
    ASSERT_EQ(user.InitDefaultExifTags(), 1);
    TRV_ExifSelectDlg dialog(nullptr, &user, 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select EXIF Tag to Search For");
    auto* view = dialog.GetTagView();
    ASSERT_EQ(view->topLevelItemCount(), 36);
    EXPECT_EQ(view->topLevelItem(0)->text(1).toStdString(), "A002");
    EXPECT_EQ(view->topLevelItem(0)->text(2).toStdString(), "Image Width");

    // The values 5 and "kept" are markers: without a selected row GetData returns 0 and must leave
    // both outputs untouched.
    unsigned long id = 5;
    char name[260] = "kept";
    EXPECT_EQ(dialog.GetData(&id, name, sizeof(name)), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_STREQ(name, "kept");
    dialog.Accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ExifTexts(prompt), (std::vector<std::string>{"Select an EXIF Tag to Search For"}));
    EXPECT_EQ(prompt.Messages[0].Title, "Message");

    view->setCurrentItem(view->topLevelItem(0));
    TakeScreenshot(&dialog, "rule_exif_tags_dialog");
    // In select mode a click on a row accepts the dialog, while in customize mode the same call
    // opens the edit dialog.
    dialog.ItemClicked(view->topLevelItem(0), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.GetData(&id, name, sizeof(name)), 1);
    // 40962 is 0xA002, the ID that the first row shows as text.
    EXPECT_EQ(id, 40962u);
    EXPECT_STREQ(name, "Image Width");
    // Six bytes hold five characters and the terminator, so "Image Width" is cut to "Image".
    char small[6];
    dialog.GetData(&id, small, sizeof(small));
    EXPECT_STREQ(small, "Image");
}

TEST(GuiExifDialog, CustomizeModeChecksAddedTags)
{
    struct Case {
        std::deque<ExifAnswer> Answers;
        std::vector<std::string> Warnings;
        const char* Added;  // the name that is then in the list, or nullptr
        uint32_t AddedId;
    };
    // The second case is refused four times: zero is no valid ID, 0x829a is taken (prefix and
    // lower case are understood), then the name is empty, then taken. The fifth answer passes
    // because names that differ in case count as different.
    const Case cases[] = {
        {{{"", "X", true}, {"zz", "X", true}, {"", "", false}},
         {"EXIF Tag ID is missing", "EXIF Tag ID is invalid"},
         nullptr,
         0},
        {{{"0", "X", true}, {"0x829a", "X", true}, {"9999", "", true}, {"9999", "Exposure Time", true},
          {"9999", "exposure time", true}},
         {"EXIF Tag ID is invalid", "The specified EXIF Tag ID is already defined", "EXIF Tag name is missing",
          "The specified EXIF Tag name is already in use"},
         "exposure time",
         0x9999},
        {{{"ABCD", "Lens", true}},
         {},
         "Lens",
         0xABCD},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        TRV_HbkConfigUser user(nullptr, nullptr);
        user.InitDefaultExifTags();
        TRV_ExifSelectDlg dialog(nullptr, &user, 1);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Customize EXIF Tags");
        AnswerExifEntries(c.Answers);
        dialog.AddTag();
        EXPECT_EQ(ExifTexts(prompt), c.Warnings);
        for (const auto& asked : prompt.Messages)
            EXPECT_EQ(asked.Icon, QMessageBox::Warning);
        TRV_ConfigObj* tags = user.GetExifTags();
        if (c.Added) {
            EXPECT_EQ(tags->GetFieldCount(), 37u);
            uint32_t value = 0;
            ASSERT_EQ(tags->GetField(c.Added, &value), 1) << c.Added;
            EXPECT_EQ(value, c.AddedId);
            EXPECT_GE(ExifRow(dialog, c.Added), 0);
        } else {
            EXPECT_EQ(tags->GetFieldCount(), 36u);
        }
        // An ID that is not hexadecimal after a valid one is still refused.
        if (c.Added && std::string(c.Added) == "Lens") {
            AnswerExifEntries({{"xyz", "Other", true}, {"", "", false}});
            dialog.AddTag();
            // The "Lens" case gave no warning before, so the prompt holds just this one.
            EXPECT_EQ(ExifTexts(prompt), (std::vector<std::string>{"EXIF Tag ID is invalid"}));
        }
    }
}

TEST(GuiExifDialog, CustomizeModeRenamesAndDeletesTags)
{
    FakePrompt prompt;
    TRV_HbkConfigUser user(nullptr, nullptr);
    user.InitDefaultExifTags();
    TRV_ExifSelectDlg dialog(nullptr, &user, 1);
    // Nothing is selected yet, so both calls end in a message and no entry dialog needs an answer.
    dialog.EditTag();
    dialog.DeleteTag();
    EXPECT_EQ(ExifTexts(prompt), (std::vector<std::string>{"Select a tag to edit.", "Select a tag to delete."}));
    EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Information);
    prompt.Messages.clear();

    SelectExifRow(dialog, "Camera Model");
    // The ID row is shown, disabled; empty and taken names are refused, the own name is fine.
    QTimer::singleShot(0, [] {
        auto* entry = dynamic_cast<TRV_EntryDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->windowTitle().toStdString(), "Edit EXIF Tag");
        EXPECT_EQ(entry->GetEdit(0)->text().toStdString(), "110");
        EXPECT_FALSE(entry->GetEdit(0)->isEnabled());
        EXPECT_EQ(entry->GetEdit(1)->text().toStdString(), "Camera Model");
        // These two answers follow the empty name entered below. The taken name gives the second
        // warning, and the tag's own name then closes the dialog without one.
        AnswerExifEntries({{nullptr, "Exposure Time", true}, {nullptr, "Camera Model", true}});
        entry->GetEdit(1)->setText("");
        entry->accept();
    });
    dialog.EditTag();
    EXPECT_EQ(ExifTexts(prompt), (std::vector<std::string>{"EXIF Tag name is missing",
                                                           "The specified EXIF Tag name is already in use"}));
    EXPECT_EQ(user.GetExifTags()->GetFieldCount(), 36u);

    AnswerExifEntries({{nullptr, "Camera", true}});
    dialog.ItemClicked(dialog.GetTagView()->currentItem(), 2);
    EXPECT_EQ(dialog.GetTagView()->currentItem()->text(2).toStdString(), "Camera");
    // 272 is 0x110, the ID shown in the disabled row: a rename changes the name and keeps the ID.
    EXPECT_STREQ(user.GetExifTagDescription(272), "Camera");
    EXPECT_FALSE(user.GetExifTags()->IsFieldExists("Camera Model"));

    TakeScreenshot(&dialog, "rule_exif_tags_customize_dialog");
    // The renamed row is still the current one, so it is the tag that goes, and its ID then reads
    // "Unknown".
    dialog.DeleteTag();
    EXPECT_EQ(user.GetExifTags()->GetFieldCount(), 35u);
    EXPECT_EQ(dialog.GetTagView()->topLevelItemCount(), 35);
    EXPECT_EQ(ExifRow(dialog, "Camera"), -1);
    EXPECT_STREQ(user.GetExifTagDescription(272), "Unknown");
}
