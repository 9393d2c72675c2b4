// The file comparison dialog over real files: identical files end green,
// differing ones yellow with the changed amount and the regions in file
// order, the names checked before anything starts, one given path only
// fills the first name, Cancel stops a running comparison and closes, and a
// second comparison starts from an empty list.
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

#include <fstream>

#include <gtest/gtest.h>

#include "compare/TRV_ChangeView.h"
#include "compare/TRV_FileCompareDlg.h"
#include "controls/TRV_ProgressBar.h"
#include "controls/TRV_ToolButton.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Gives the same bytes for the same size, so two calls make identical files. The values start 7,
// 138, 16 and repeat every 253 bytes, a length that does not line up with blocks of 4096 bytes.
std::string Content(size_t size)
{
    std::string content(size, '\0');
    for (size_t k = 0; k < size; ++k)
        content[k] = static_cast<char>((k * 131 + 7) % 253);
    return content;
}

// Each test gets a new dialog and its own folder. Start only sets the comparison going and
// returns, so a test that needs the result must wait until IsComparing turns false before it reads
// the status or the rows.
struct CompareDlgFixture : ::testing::Test {
    TempDir Dir;
    TRV_FileCompareDlg Dialog{nullptr};

    void Write(const std::string& name, const std::string& content)
    {
        std::ofstream(Dir / name, std::ios::binary) << content;
    }
    void Start(const std::string& a, const std::string& b)
    {
        Dialog.GetFileEdit(0)->setText(QString::fromUtf8((Dir / a).c_str()));
        Dialog.GetFileEdit(1)->setText(QString::fromUtf8((Dir / b).c_str()));
        Dialog.GetCompareButton()->click();
    }
    std::string Status() const { return Dialog.GetStatusLabel()->GetStatusText(); }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        QTreeWidget* view = Dialog.GetChangeView();
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = view->topLevelItem(i);
            std::string row;
            // Column 0 is left out of the text; the remaining six are joined with a bar, which is
            // put before each one except the first.
            for (int column = 1; column < 7; ++column)
                row += (column > 1 ? "|" : "") + item->text(column).toStdString();
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(CompareDlgFixture, IdenticalAndDifferentFiles)
{
    EXPECT_EQ(Status(), "Select Files To Compare");
    EXPECT_EQ(Dialog.GetStatusLabel()->GetStatusCode(), 7u);
    // The 10 bytes past 2 MB end up in a last, partly filled block. With 4096-byte blocks that
    // makes 512 full ones and one more, the 513 expected below, while the size still rounds to
    // 2.00 MB.
    const std::string content = Content(2 * 1024 * 1024 + 10);
    Write("a.bin", content);
    Write("same.bin", content);
    Start("a.bin", "same.bin");
    // While a comparison runs the close button doubles as the cancel button, so its text is
    // checked before waiting for the end.
    EXPECT_EQ(Dialog.GetCloseButton()->text().toStdString(), "Cancel");
    EXPECT_FALSE(Dialog.GetCompareButton()->isEnabled());
    ASSERT_TRUE(WaitUntil([&] { return !Dialog.IsComparing(); }));
    EXPECT_EQ(Status(), "Operation Completed - Files Are Identical");
    EXPECT_EQ(Dialog.GetStatusLabel()->GetStatusCode(), 1u);
    EXPECT_EQ(Dialog.GetProgressBar()->value(), 100);
    EXPECT_EQ(Dialog.GetCloseButton()->text().toStdString(), "Close");
    EXPECT_TRUE(Dialog.GetCompareButton()->isEnabled());
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0], "0x00000000|2.00 MB|513|0|0|100.00 %");

    std::string changed = content;
    // Inverting all bits guarantees a different value. The byte lies at offset 1048577, just
    // inside the second megabyte, so the region starting at 0x00100000 must be the changed one.
    changed[1024 * 1024 + 1] = static_cast<char>(~changed[1024 * 1024 + 1]);
    Write("b.bin", changed);
    Start("a.bin", "b.bin");
    ASSERT_TRUE(WaitUntil([&] { return !Dialog.IsComparing(); }));
    EXPECT_EQ(Dialog.GetStatusLabel()->GetStatusCode(), 4u);
    // rfind with position 0 tests only the beginning of the text, which leaves the similarity
    // figure at the end open.
    EXPECT_EQ(Status().rfind("Operation Completed - 1 Byte of Changed Data Detected - Similarity ", 0), 0u) << Status();
    // A new comparison starts from an empty list: three regions in order.
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 10), "0x00000000");
    // One changed byte in 1048576 is less than 0.0001 percent, so the similarity still rounds to
    // 100.00 %. The changed region is therefore recognised by its two counts of 1.
    EXPECT_EQ(rows[1], "0x00100000|1.00 MB|256|1|1|100.00 %");
    EXPECT_EQ(rows[2].substr(0, 10), "0x00200000");
    // The icon sits in column 0, the one Rows leaves out, so it is checked on the item itself.
    EXPECT_FALSE(Dialog.GetChangeView()->topLevelItem(1)->icon(0).isNull());
    Dialog.show();
    TakeScreenshot(&Dialog, "file_compare_dialog");
}

TEST_F(CompareDlgFixture, NamesAreCheckedBeforeAnythingStarts)
{
    Write("a.bin", "abc");
    struct Case {
        const char* First;
        const char* Second;
        const char* Message;
    } cases[] = {
        {"", "a.bin", "Please, enter the first file name."},
        {"a.bin", "", "Please, enter the second file name."},
        {"nope.bin", "a.bin", "The first file does not exist."},
        {"a.bin", "nope.bin", "The second file does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        FakePrompt prompt;
        // An empty name is passed as an empty string on its own, because joining it to the folder
        // would give a path that is not empty and miss the check.
        Dialog.GetFileEdit(0)->setText(*c.First ? QString::fromUtf8((Dir / c.First).c_str()) : QString());
        Dialog.GetFileEdit(1)->setText(*c.Second ? QString::fromUtf8((Dir / c.Second).c_str()) : QString());
        Dialog.StartProcess();
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Title, "Message");
        EXPECT_EQ(prompt.Messages[0].Text, c.Message);
        // The message alone would not show that the comparison was held back, so this is checked
        // for each case.
        EXPECT_FALSE(Dialog.IsComparing());
    }
}

TEST_F(CompareDlgFixture, GivenPathsFillOrStartAndCancelCloses)
{
    // The files are large so that the comparison is still running when the button is clicked
    // further down.
    Write("a.bin", Content(64 * 1024 * 1024));
    Write("b.bin", Content(64 * 1024 * 1024));
    TRV_List<unsigned long> one;
    one.AddItemToTail(0ul, (Dir / "a.bin").c_str());
    // A single path is accepted, with a return value of 1, but it only fills the first field and
    // starts nothing.
    EXPECT_EQ(Dialog.CompareFiles(&one), 1);
    EXPECT_EQ(Dialog.GetFileEdit(0)->text().toStdString(), Dir / "a.bin");
    EXPECT_TRUE(Dialog.GetFileEdit(1)->text().isEmpty());
    EXPECT_FALSE(Dialog.IsComparing());

    TRV_List<unsigned long> two;
    two.AddItemToTail(0ul, (Dir / "a.bin").c_str());
    two.AddItemToTail(0ul, (Dir / "b.bin").c_str());
    ASSERT_EQ(Dialog.CompareFiles(&two), 1);
    EXPECT_TRUE(Dialog.IsComparing());
    EXPECT_EQ(Status(), "Please Wait, Comparing Files ...");
    // During a comparison this click both stops the work and closes the dialog, which ends with
    // the Accepted result. The comparison must already be over when the click returns, as there is
    // no wait before the checks.
    Dialog.GetCloseButton()->click();
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_NE(Dialog.GetComparator()->GetProcessStatus(), 11u);
    EXPECT_FALSE(Dialog.IsComparing());
}

}  // namespace
