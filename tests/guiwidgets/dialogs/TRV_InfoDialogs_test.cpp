// The entry, list, field and report information dialogs.
#include <QClipboard>
#include <QLineEdit>
#include <QTreeWidget>
#include <QKeyEvent>

#include <functional>
#include <memory>

#include "guiwidgets/GuiTest.h"
#include "support/ReportCapture.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dialogs/TRV_FieldDlg.h"
#include "dialogs/TRV_ListDlg.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "options/TRV_HbkUserDlg.h"

// Drives the entry, list, field and report information dialogs through their public methods and
// reads back sizes, texts, dialog results and messages. ReportCapture collects the reported error
// texts, and FakePrompt records the message boxes that the dialogs raise, so no test waits for a
// user. The entry and list dialogs hand text out through a caller's buffer and return 1 or 0 for
// success. The list and report dialogs are filled from a TRV_ConfigObj, whose field names and
// values become the rows. The last test opens several name dialogs in turn and types into
// whichever widget has the focus.
TEST(GuiEntryDlg, EightEntriesAtMostEachAdding34Pixels)
{
    ReportCapture capture;
    TRV_EntryDlg dialog(nullptr, "New Group", 0);
    // Without entries the dialog is 64 pixels high. Eight entries of 34 pixels each give 64 + 8 *
    // 34 = 336, the height expected below.
    EXPECT_EQ(dialog.size(), QSize(350, 64));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(dialog.AddEntry("Name:", i == 0 ? "first" : nullptr, 260), 1);
    // The refused ninth entry must leave no trace: the count stays at 8 and the height at 336.
    EXPECT_EQ(dialog.AddEntry("Ninth:", nullptr, 260), 0);
    EXPECT_TRUE(capture.Contains("TRV_EntryDlg::AddEntry: The maximum number of entries reached."));
    EXPECT_EQ(dialog.GetEntryCount(), 8u);
    EXPECT_EQ(dialog.size(), QSize(350, 336));
    char buffer[16];
    EXPECT_EQ(dialog.GetData(0, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "first");
    // Entry 1 was added with a null default, which reads back as an empty string and still counts
    // as success.
    EXPECT_EQ(dialog.GetData(1, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");
    // Entry ids start at zero, so with eight entries 7 is the last valid id and 8 is the first one
    // refused.
    EXPECT_EQ(dialog.GetData(8, buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("TRV_EntryDlg::AddEntry: Invalid entry Id - 8"));
    EXPECT_EQ(dialog.GetData(0, nullptr, 4), 0);
    EXPECT_EQ(dialog.SetData(9, "x"), 0);
    // A text longer than the buffer is cut at a character boundary.
    ASSERT_EQ(dialog.SetData(2, "abcd\xC3\xA9\xC3\xA9"), 1);
    // Six bytes hold five of text and the terminator. "abcd" takes four, and the next character
    // needs two bytes in UTF-8, so it would be split after its first byte. It is dropped whole and
    // "abcd" remains.
    char small[6];
    EXPECT_EQ(dialog.GetData(2, small, sizeof(small)), 1);
    EXPECT_STREQ(small, "abcd");
}

TEST(GuiEntryDlg, RequiredEntriesMustBeFilled)
{
    FakePrompt prompt;
    TRV_EntryDlg dialog(nullptr, "Login", 1);
    // The 1 passed as the last argument is what this test is about: Cancel is disabled and an
    // empty entry keeps the dialog open.
    EXPECT_FALSE(dialog.GetCancelButton()->isEnabled());
    dialog.AddEntry("User:", "admin", 64);
    dialog.AddEntry("Password:", nullptr, 64);
    dialog.show();
    // Enter in the first field must run the same check as accepting. "Password:" is still empty,
    // so the user gets the message and the dialog stays up.
    emit dialog.GetEdit(0)->returnPressed();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
    EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(prompt.Messages[0].Text, "Some required fields are missing.");
    EXPECT_TRUE(dialog.isVisible());
    dialog.SetData(1, "secret");
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(GuiListDlg, PicksAnExactNameOnly)
{
    FakePrompt prompt;
    TRV_ConfigObj object("Commands", nullptr);
    for (const char* name : {"Daily Backup", "Weekly Scan", "Photos"})
        object.AddField(name, "1", 1);
    TRV_ListDlg dialog(nullptr, "Commands", ":/images/file_attr_16px.png");
    EXPECT_EQ(dialog.size(), QSize(440, 220));
    ASSERT_EQ(dialog.UpdateDialog(&object), 1);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 3);
    char name[260];
    // Nothing is selected yet, so there is no name to return and the call gives 0.
    EXPECT_EQ(dialog.GetData(name, sizeof(name)), 0);
    // The match is case sensitive: "weekly scan" does not find "Weekly Scan", and the list is left
    // without a current item. The Accept that follows therefore asks for a selection.
    dialog.SelectItem("weekly scan");
    EXPECT_EQ(dialog.GetList()->currentItem(), nullptr);
    dialog.Accept();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select an item");
    dialog.SelectItem("Weekly Scan");
    dialog.Accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(dialog.GetData(name, sizeof(name)), 1);
    EXPECT_STREQ(name, "Weekly Scan");
    // Five bytes leave room for four characters and the terminator, so "Weekly Scan" comes back as
    // "Week". A cut name still returns 1.
    char small[5];
    ASSERT_EQ(dialog.GetData(small, sizeof(small)), 1);
    EXPECT_STREQ(small, "Week");
}

TEST(GuiFieldDlg, ShowsTheValueReadOnly)
{
    TRV_FieldDlg dialog(nullptr, "Report Path", "Path", "/data/reports/a.qrp");
    EXPECT_EQ(dialog.size(), QSize(400, 100));
    // A read-only line edit still lets the user select and copy the path.
    EXPECT_TRUE(dialog.GetValueEdit()->isReadOnly());
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "/data/reports/a.qrp");
    EXPECT_EQ(dialog.GetValueEdit()->maxLength(), 260);
}

TEST(GuiReportInfoDlg, CopiesSelectedRowsOrAll)
{
    FakePrompt prompt;
    TRV_ReportInfoDlg dialog(nullptr, "Report Information", 1);
    // The list has not been filled yet, so the copy ends in a message.
    dialog.CopyToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "No information to copy to the clipboard.");
    TRV_ConfigObj info("Info", nullptr);
    const char* rows[][2] = {{"Host", "alpha"}, {"Files", "12"}, {"Space", "1.00 MB"}, {"Date", "2026/12/18"},
                             {"Title", "Daily"}};
    for (auto& row : rows)
        info.AddField(row[0], row[1], 1);
    ASSERT_EQ(dialog.FillDialog(&info), 1);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 5);
    // With no row selected all five rows are copied. Name and value are separated by a tab, and
    // each row ends with a newline, the last one included.
    dialog.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Host\talpha\nFiles\t12\nSpace\t1.00 MB\nDate\t2026/12/18\nTitle\tDaily\n");
    EXPECT_EQ(prompt.Messages.back().Text, "Report info copied to the clipboard.");
    QTreeWidget* list = dialog.GetList();
    list->topLevelItem(1)->setSelected(true);
    list->topLevelItem(3)->setSelected(true);
    // The Select flag moves the current row without clearing the selection, so row 1 stays
    // selected beside row 3.
    list->setCurrentItem(list->topLevelItem(3), 0, QItemSelectionModel::Select);
    dialog.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Files\t12\nDate\t2026/12/18\n");
}

TEST(GuiDialogScreenshot, EntryAndInfoFamily)
{
    TRV_EntryDlg entry(nullptr, "Connect To Server", 0);
    entry.AddEntry("Server:", "127.0.0.1", 260);
    entry.AddEntry("User:", "admin", 260);
    TakeScreenshot(&entry, "entry_dialog");
    TRV_ReportInfoDlg info(nullptr, "Report Information", 1);
    TRV_ConfigObj object("Info", nullptr);
    object.AddField("Host", "alpha", 1);
    object.AddField("Files", "12", 1);
    info.FillDialog(&object);
    TakeScreenshot(&info, "report_info_dialog");
}

// A name dialog opens with the focus in its first field, so that what is typed at once is kept.
TEST(GuiNameDialogs, OpenWithTheFocusInTheFirstField)
{
    struct Case {
        const char* Name;
        std::function<QDialog*()> Make;
        // Finds the field that should hold the focus. The casts rely on Make in the same case
        // returning a TRV_EntryDlg. The user dialogs are searched by position: the first line edit
        // when adding, the second when editing. value() gives null when there are too few, which
        // the ASSERT_NE in the loop catches.
        std::function<QWidget*(QDialog*)> First;
    };
    const Case cases[] = {
        {"command name",
         [] {
             auto* dialog = new TRV_EntryDlg(nullptr, "Add Disk Space Analysis Command", 0);
             dialog->AddEntry("Command Name:", "", 130);
             return dialog;
         },
         [](QDialog* dialog) { return static_cast<TRV_EntryDlg*>(dialog)->GetEdit(0); }},
        {"two entries",
         [] {
             auto* dialog = new TRV_EntryDlg(nullptr, "Login", 1);
             dialog->AddEntry("User:", "", 64);
             dialog->AddEntry("Password:", "", 64);
             return dialog;
         },
         [](QDialog* dialog) { return static_cast<TRV_EntryDlg*>(dialog)->GetEdit(0); }},
        {"add user", [] { return new TRV_HbkUserDlg(nullptr, 1); },
         [](QDialog* dialog) { return dialog->findChildren<QLineEdit*>().value(0); }},
        {"edit user", [] { return new TRV_HbkUserDlg(nullptr, 0); },
         [](QDialog* dialog) { return dialog->findChildren<QLineEdit*>().value(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The dialogs have no parent, so this pointer is their only owner and deletes each one
        // before the next case.
        std::unique_ptr<QDialog> dialog(c.Make());
        QWidget* first = c.First(dialog.get());
        ASSERT_NE(first, nullptr);
        dialog->show();
        dialog->activateWindow();
        // The window system activates a window asynchronously. Until then the application has no
        // focus widget to compare.
        ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == dialog.get(); }));
        EXPECT_EQ(QApplication::focusWidget(), first);
        for (QChar ch : QString("typed")) {
            // The key code is the same for each letter, because a line edit inserts the text
            // carried by the event and not the key code.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(QApplication::focusWidget(), &key);
        }
        EXPECT_EQ(static_cast<QLineEdit*>(first)->text(), "typed");
        // Converting to std::string compares the characters; two plain char pointers would be
        // compared by address.
        if (c.Name == std::string("two entries")) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(first, &tab);
            EXPECT_EQ(QApplication::focusWidget(), static_cast<TRV_EntryDlg*>(dialog.get())->GetEdit(1));
        }
    }
}
