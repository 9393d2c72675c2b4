// The change-file-attributes dialog: its pages, the attribute masks of the
// Set and Reset pages, the date rows (the creation date cannot be set
// here), the advanced page's write-back; and the signature type dialog's
// codes.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QTimeEdit>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_AttrOperation.h"
#include "opdialogs/attrib/TRV_AttrDlg.h"
#include "opdialogs/attrib/TRV_AttrTabA.h"
#include "opdialogs/attrib/TRV_AttrTabO.h"
#include "opdialogs/attrib/TRV_AttrTabT.h"
#include "opdialogs/integrity/TRV_HashDlg.h"

namespace {

// Drives the attributes dialog through its full cycle: settings are stored in the operation,
// FillDialog loads them into the pages, the test works the controls, and UpdateOperation writes
// them back to be checked. The fixture's one operation is shared by the test and the dialog, and
// control changes are checked in it only after the write-back. The signature type test at the end
// needs no fixture and reads its codes straight from its own dialog.
struct AttrFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_AttrOperation Operation{nullptr};

    // One bit of the flags stands for one page: 0x3F gives all six, while 0x04 and 0x20 are used
    // below for the third and the sixth, Date and Advanced.
    std::unique_ptr<TRV_AttrDlg> Make(unsigned long flags = 0x3F)
    {
        return std::make_unique<TRV_AttrDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Operation,
                                             flags, "Save", ":/images/floppy_disk_16px.png");
    }
};

}  // namespace

TEST_F(AttrFixture, PagesAndMasksRoundTrip)
{
    auto dialog = Make();
    EXPECT_EQ(TabNames(*dialog), (std::vector<std::string>{"Set", "Reset", "Date", "Rules", "Exclude", "Advanced"}));
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Change File Attributes");
    EXPECT_EQ(dialog->GetOkButton()->text().toStdString(), "Save");
    // 0x21: Read-Only and Archive; 0x08 and 0x40 have no box and are dropped.
    Operation.SetSetAttributes(0x21 | 0x08 | 0x40);
    // Both masks are stored before FillDialog, since that call is what brings them into the boxes.
    Operation.SetResetAttributes(0);
    dialog->FillDialog(&Operation);
    auto* set = PageOf<TRV_AttrTabA>(*dialog, "Set");
    auto* reset = PageOf<TRV_AttrTabA>(*dialog, "Reset");
    // Stops here if a page was not found, as the lines below dereference both pointers.
    ASSERT_TRUE(set && reset);
    EXPECT_TRUE(set->GetBox("Read-Only")->isChecked());
    EXPECT_TRUE(set->GetBox("Archive")->isChecked());
    EXPECT_FALSE(set->GetBox("Hidden")->isChecked());
    EXPECT_FALSE(reset->GetBox("Read-Only")->isChecked());
    // The stored mask was 0x69; the bits without a box do not come back, which leaves 0x20 + 0x01
    // = 0x21.
    EXPECT_EQ(set->GetAttributes(), 0x21ul);
    // Only Read-Only can be changed here; the others keep their stored state.
    EXPECT_TRUE(set->GetBox("Read-Only")->isEnabled());
    EXPECT_FALSE(set->GetBox("Archive")->isEnabled());
    TakeScreenshot(dialog.get(), "attributes_set");
    reset->GetBox("Read-Only")->setChecked(true);
    dialog->UpdateOperation(&Operation);
    // Archive is still written although its box is disabled, so being disabled does not clear a
    // bit.
    EXPECT_EQ(Operation.GetSetAttributes(), 0x21u);
    // Read-Only is now in both masks: the pages are written independently and neither removes the
    // other's bit.
    EXPECT_EQ(Operation.GetResetAttributes(), 0x01u);
    // A name already shown is refused.
    FakePrompt prompt;
    // The name alone decides, and a refusal returns 0 along with one error prompt.
    EXPECT_EQ(set->AddAttribute("Hidden", 0x2), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
    EXPECT_EQ(prompt.Messages[0].Text, "Duplicate attribute name - Hidden");
}

TEST_F(AttrFixture, DateRowsFollowTheirBoxesAndKeepUncheckedDates)
{
    tagTRV_DATE_TIME stored{};
    stored.Date = {2021, 3, 5, 0};
    stored.Time = {10, 7, 9, 0};
    // The first argument is the update flag that checks the row's box. Both rows get the same
    // date, but only this one is switched on.
    Operation.SetModificationDate(1, &stored);
    Operation.SetLastAccessDate(0, &stored);
    auto dialog = Make(0x04);
    dialog->FillDialog(&Operation);
    auto* page = PageOf<TRV_AttrTabT>(*dialog, "Date");
    ASSERT_NE(page, nullptr);
    // The rows are numbered 0 for creation, 1 for modification and 2 for last access.
    EXPECT_FALSE(page->GetBox(0)->isEnabled());  // creation date
    EXPECT_TRUE(page->GetBox(1)->isChecked());
    EXPECT_TRUE(page->GetDateEdit(1)->isEnabled());
    EXPECT_FALSE(page->GetDateEdit(2)->isEnabled());
    EXPECT_EQ(page->GetDateEdit(1)->date(), QDate(2021, 3, 5));
    EXPECT_EQ(page->GetTimeEdit(1)->time(), QTime(10, 7, 9));
    TakeScreenshot(dialog.get(), "attributes_date");
    // A click toggles the box and runs its handlers as a user's would. Row 2 is switched on and
    // off again, so it ends unchecked before the write-back.
    page->GetBox(2)->click();
    EXPECT_TRUE(page->GetDateEdit(2)->isEnabled());
    EXPECT_FALSE(page->GetDateEdit(0)->isEnabled());
    page->GetBox(2)->click();
    EXPECT_FALSE(page->GetDateEdit(2)->isEnabled());
    page->GetDateEdit(1)->setDate(QDate(2022, 12, 31));
    page->GetTimeEdit(1)->setTime(QTime(23, 59, 58));
    // A disabled edit still accepts a date from code, so the page now holds 2000 for a row that
    // must not be written.
    page->GetDateEdit(2)->setDate(QDate(2000, 1, 1));
    dialog->UpdateOperation(&Operation);
    EXPECT_EQ(Operation.GetUpdateModificationDate(), 1);
    EXPECT_EQ(Operation.GetModificationDate()->Date.Year, 2022);
    EXPECT_EQ(Operation.GetModificationDate()->Time.Second, 58);
    EXPECT_EQ(Operation.GetModificationDate()->Time.Milliseconds, 0);
    EXPECT_EQ(Operation.GetUpdateLastAccessDate(), 0);
    EXPECT_EQ(Operation.GetLastAccessDate()->Date.Year, 2021);  // unchecked: kept
}

TEST_F(AttrFixture, AdvancedPageWritesModeAndScanOptions)
{
    // The mode matches the position in the box: this one shows at index 2, and index 1 is written
    // back as TRV_ATTR_PROCESS_DIRS.
    Operation.SetProcessMode(TRV_ATTR_PROCESS_ALL);
    Operation.GetProcessOptions()->SetStreamCount(4);
    auto dialog = Make(0x20);
    dialog->FillDialog(&Operation);
    auto* page = PageOf<TRV_AttrTabO>(*dialog, "Advanced");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetProcessModeBox()->currentIndex(), 2);
    EXPECT_EQ(page->GetScanRows()->GetThreadsBox()->value(), 4);
    EXPECT_EQ(page->GetScanRows()->GetThreadsBox()->minimum(), 1);
    EXPECT_EQ(page->GetScanRows()->GetThreadsBox()->maximum(), 128);
    TakeScreenshot(dialog.get(), "attributes_advanced");
    page->GetProcessModeBox()->setCurrentIndex(1);
    page->GetScanRows()->GetPerfModeBox()->setCurrentIndex(2);
    page->GetScanRows()->GetScanThreadsBox()->setValue(3);
    dialog->UpdateOperation(&Operation);
    EXPECT_EQ(Operation.GetProcessMode(), TRV_ATTR_PROCESS_DIRS);
    EXPECT_EQ(Operation.GetProcessOptions()->GetPerfMode(), 2u);
    EXPECT_EQ(Operation.GetProcessOptions()->GetDirScanThreads(), 3u);
}

TEST(GuiSignatureTypeDialog, CodesFollowTheTableNotThePositions)
{
    TRV_HashDlg dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Signature Type");
    EXPECT_EQ(dialog.size(), QSize(360, 120));
    ASSERT_EQ(dialog.GetTypeBox()->count(), 6);
    // Starts at a code that no entry yields, so reading 0 afterwards proves that the call wrote
    // it.
    unsigned long type = 99;
    ASSERT_EQ(dialog.GetSignatureType(&type), 1);
    EXPECT_EQ(type, 0ul);
    TakeScreenshot(&dialog, "signature_type_dialog");
    // Position 0 was checked above. In each of these five rows the code differs from the position,
    // so returning the index would fail on every one: position 1 gives 7 and position 2 gives 1.
    const struct {
        int Index;
        unsigned long Code;
    } cases[] = {{1, 7}, {2, 1}, {3, 2}, {4, 5}, {5, 6}};
    for (const auto& c : cases) {
        dialog.GetTypeBox()->setCurrentIndex(c.Index);
        dialog.GetSignatureType(&type);
        EXPECT_EQ(type, c.Code);
    }
}
