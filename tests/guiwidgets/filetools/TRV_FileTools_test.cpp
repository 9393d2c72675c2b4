// The file tools: the binary editor (paging, a four-byte HEX edit written
// through a replacing copy, a text edit, the pattern search), the HEX data
// and search dialogs' refusals, the SMART viewer over a report with a
// save and load round trip, the properties window of one item and of a
// selection (summed statistics), and the permissions view.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "filetools/TRV_BinDisplay.h"
#include "filetools/TRV_BinEditDlg.h"
#include "filetools/TRV_BinEditor.h"
#include "filetools/TRV_BinSearchDlg.h"
#include "filetools/TRV_DaclDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "filetools/TRV_FilePropTab.h"
#include "filetools/TRV_SmartReportDlg.h"
#include "fs/TRV_PatchFile.h"
#include "fs/TRV_SelectScout.h"
#include "monitors/TRV_SmartAttribute.h"
#include "monitors/TRV_SmartDiskInfo.h"
#include "monitors/TRV_SmartReport.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Fills byte i with (i * 7 + 3) mod 256, so the expected value at any offset can be worked out by
// hand: offset 18 gives 129, or 0x81. As 7 is odd, the pattern takes 256 bytes to repeat, and
// neighbouring bytes differ by 7. Tests that name concrete HEX values or a pattern that must be
// absent rely on this formula.
std::string Bytes(size_t count)
{
    std::string data(count, '\0');
    for (size_t i = 0; i < count; ++i)
        data[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return data;
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes exact for the comparisons with the original data. A file that
    // can't be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tells a replaced file from one written in place: an in-place write keeps the inode, while a copy
// made beside the existing file and then renamed over it brings its own.
uint64_t InodeOf(const std::string& path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// Drives a dialog that blocks its caller. The zero timer fires once an event loop runs, which is
// inside the dialog's modal loop, so this must be called before the call that opens the dialog.
// The handler has to close the dialog, or the blocked call doesn't return. T can't be deduced from
// a lambda and is named at each call.
template <class T>
void OnNextModal(std::function<void(T*)> handler)
{
    // The handler is captured by value because this function has returned by the time the timer
    // fires. What the handler itself captured by reference must still be alive then.
    QTimer::singleShot(0, [handler] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from this lambda alone; the test body goes on.
        ASSERT_NE(dialog, nullptr);
        handler(dialog);
    });
}

// Selects the characters from "from" up to but not including "to". Positions count characters of
// the pane's document, where the break between two rows takes one position as well.
void Select(TRV_BinDisplay* pane, int from, int to)
{
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    // textCursor() hands out a copy, so the selection takes effect in the pane only once the
    // cursor is set back.
    pane->setTextCursor(cursor);
}

}  // namespace

TEST(GuiBinEditor, RowsAndPagesFollowTheFileSize)
{
    TempDir dir;
    GuiConfigs c;
    // A page holds 13 rows of 16 bytes, 208 in all, and LastRow is the highest row that may stand
    // at the top. 208 bytes fill one page exactly, so it is 0; 209 need a 14th row, so 1; 1000
    // need 63 rows, so 63 - 13 = 50. Lines is what the pane shows, at most 13.
    struct Case {
        size_t Size;
        uint64_t LastRow;
        int Lines;
    } cases[] = {{20, 0, 2}, {208, 0, 13}, {209, 1, 13}, {1000, 50, 13}};
    for (const Case& test : cases) {
        const std::string path = dir.WriteFile("data" + std::to_string(test.Size), Bytes(test.Size));
        TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
        ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
        EXPECT_EQ(editor.GetLastRow(), test.LastRow) << test.Size;
        EXPECT_EQ(editor.GetHexPane()->document()->blockCount(), test.Lines) << test.Size;
        // At the top of the file the even buttons have nowhere to go and are off, while the odd
        // ones are on if there is more than one page. With a last row of 0 all six are off.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(editor.GetNavButton(i)->isEnabled(), i % 2 == 1 && test.LastRow != 0) << test.Size << " " << i;
    }
    const std::string path = dir.WriteFile("big", Bytes(5000));
    TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
    EXPECT_EQ(editor.GetHexPane()->document()->firstBlock().text().toStdString(),
              "03 0A 11 18 1F 26 2D 34 3B 42 49 50 57 5E 65 6C");
    EXPECT_EQ(editor.GetPositionPane()->document()->firstBlock().text(), "00000000");
    // One page down moves the top row from 0 to 13, and 13 * 16 = 208.
    editor.MovePageDown();
    EXPECT_EQ(editor.GetPositionLabel()->text(), "Position: 208");
    // Changing the setting doesn't redraw the editor by itself here; the step up and back down
    // refreshes the label at the same row, where 208 now reads D0.
    c.User.SetBinEditorPositionMode(1);
    editor.MoveRowUp();
    editor.MoveRowDown();
    EXPECT_EQ(editor.GetPositionLabel()->text(), "Position: D0");
    // Page Up from row 14 goes to 1, from 13 to 0.
    editor.MoveRowDown();
    editor.MovePageUp();
    EXPECT_EQ(editor.GetTopRow(), 1u);
    FakePrompt prompt;
    OnNextModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        // The entry is taken as decimal although the label is in HEX mode now: 1000 / 16 gives row
        // 62, whereas 0x1000 would give row 256. A position inside a row brings that whole row to
        // the top.
        entry->SetData(0, "1000");
        entry->Accept();
    });
    editor.SetPosition();
    EXPECT_EQ(editor.GetTopRow(), 62u);
    OnNextModal<TRV_EntryDlg>([](TRV_EntryDlg* entry) {
        // Beyond the 5000 bytes of the file, the position is clamped to the last page instead of
        // being refused, and the one message tells the user so.
        entry->SetData(0, "999999");
        entry->Accept();
    });
    editor.SetPosition();
    EXPECT_EQ(editor.GetTopRow(), editor.GetLastRow());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "The entered file position is outside of the file.\nThe position is set to the end of the file.");
    // Bytes outside 0x20-0x7E are dots in the text pane.
    const std::string text = dir.WriteFile("text", std::string("\x00\x1F !~\x7F\xFF.", 8));
    ASSERT_EQ(editor.OpenFile(text.c_str()), 1);
    EXPECT_EQ(editor.GetTextPane()->toPlainText(), ".. !~...");
}

// Four bytes replaced in the HEX pane: exactly those four differ, and the
// file was replaced by a copy (a new inode), never written half.
TEST(GuiBinEditor, AHexEditReplacesExactlyTheSelectedBytes)
{
    TempDir dir;
    GuiConfigs c;
    FakePrompt prompt;
    const std::string original = Bytes(1000);
    const std::string path = dir.WriteFile("data.bin", original);
    const uint64_t inode = InodeOf(path);
    TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
    editor.MoveRowDown();
    // Bytes 2 to 5 of the shown row 1, selected from the blank before them.
    Select(editor.GetHexPane(), 5, 17);
    std::string shown;
    OnNextModal<TRV_BinEditDlg>([&](TRV_BinEditDlg* edit) {
        shown = edit->GetCurrentEdit()->text().toStdString();
        // Mixed case on purpose: both spellings of the digits have to be accepted. All four values
        // differ from the old 81 88 8F 96, so each edited byte shows up in the comparison below.
        edit->GetNewEdit()->setText("de ad BE EF");
        edit->GetSaveButton()->click();
    });
    // Must be set before DoEdit, which asks for confirmation before it writes and takes this as
    // the reply.
    prompt.Answer = QMessageBox::Yes;
    editor.DoEdit();
    EXPECT_EQ(shown, "81 88 8F 96");
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Warning");
    const std::string written = ReadAll(path);
    // Checked first, since the loop below indexes the original with the offsets of the written
    // file.
    ASSERT_EQ(written.size(), original.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < written.size(); ++i) {
        if (written[i] != original[i])
            changed.push_back(i);
    }
    EXPECT_EQ(changed, (std::vector<size_t>{18, 19, 20, 21}));
    // cmp lists exactly those four bytes (positions from 1).
    const std::string before = dir.WriteFile("before.bin", original);
    QProcess cmp;
    cmp.start("cmp", {"-l", QString::fromStdString(before), QString::fromStdString(path)});
    ASSERT_TRUE(cmp.waitForFinished(5000));
    const QStringList lines = QString::fromUtf8(cmp.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << cmp.readAllStandardError().toStdString();
    // cmp pads its position column, hence the trim. It counts from 1, so offsets 18 and 21 appear
    // as 19 and 22.
    EXPECT_TRUE(lines[0].trimmed().startsWith("19 "));
    EXPECT_TRUE(lines[3].trimmed().startsWith("22 "));
    EXPECT_EQ(written.substr(18, 4), "\xDE\xAD\xBE\xEF");
    EXPECT_NE(InodeOf(path), inode);
    // A No writes nothing.
    prompt.Answer = QMessageBox::No;
    // Selects the first byte of the shown row. In this pattern row r starts with 112r + 3, which
    // is odd, so 00 differs from the old value and an unwanted write would be noticed.
    Select(editor.GetHexPane(), 0, 2);
    OnNextModal<TRV_BinEditDlg>([](TRV_BinEditDlg* edit) {
        edit->GetNewEdit()->setText("00");
        edit->GetSaveButton()->click();
    });
    editor.DoEdit();
    EXPECT_EQ(ReadAll(path), written);
    // A range outside the file is refused and the file stays whole.
    uint32_t error = 0;
    // Offset 998 plus 4 bytes ends at 1002 in a file of 1000. Two of the bytes would still fit,
    // yet the patch is refused as a whole and not cut short.
    EXPECT_EQ(TRV_PatchFile(path.c_str(), 998, "abcd", 4, &error), 0);
    EXPECT_EQ(ReadAll(path), written);
}

TEST(GuiBinEditor, ATextEditTakesTheSameNumberOfCharacters)
{
    TempDir dir;
    GuiConfigs c;
    FakePrompt prompt;
    const std::string path = dir.WriteFile("text.txt", "Hello world, this is text.\n\x01\x02");
    TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
    // "world" is at 6..10 of the first line.
    Select(editor.GetTextPane(), 6, 11);
    int asked = 0;
    // A named std::function rather than a plain lambda, because it has to arm itself again for the
    // dialog that reopens after the refused entry. It refers to itself and to the counter by
    // reference, so both must outlive DoEdit.
    std::function<void(TRV_EntryDlg*)> answer = [&](TRV_EntryDlg* entry) {
        ++asked;
        if (asked == 1) {
            EXPECT_EQ(entry->GetEdit(0)->text(), "world");
            // Four characters for the five selected: refused with a message, after which the
            // dialog is offered again within the same DoEdit call.
            entry->SetData(0, "moon");
            entry->Accept();
            OnNextModal<TRV_EntryDlg>(answer);
        } else {
            entry->SetData(0, "WORLD");
            entry->Accept();
        }
    };
    OnNextModal<TRV_EntryDlg>(answer);
    prompt.Answer = QMessageBox::Yes;
    editor.DoEdit();
    // Further prompts, such as the confirmation of the write, may follow the refusal, so just the
    // first message is pinned down.
    ASSERT_GE(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text,
              "The entered text contains a different number of characters.\nPlease, enter the same number of "
              "characters as selected.");
    EXPECT_EQ(ReadAll(path), "Hello WORLD, this is text.\n\x01\x02");
    // The line break and a control byte of the second row: refused.
    Select(editor.GetTextPane(), 27, 29);
    prompt.Messages.clear();
    // No dialog handler is armed here: the refusal has to come before any entry dialog opens.
    editor.DoEdit();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_NE(prompt.Messages[0].Text.find("binary data bytes"), std::string::npos);
    // Nothing selected.
    QTextCursor cursor = editor.GetTextPane()->textCursor();
    cursor.clearSelection();
    editor.GetTextPane()->setTextCursor(cursor);
    editor.DoEdit();
    EXPECT_EQ(prompt.Messages.back().Text, "Please, select one or more bytes to edit.");
}

TEST(GuiBinEditor, SearchHighlightsTheFoundRow)
{
    TempDir dir;
    GuiConfigs c;
    FakePrompt prompt;
    std::string data = Bytes(4096);
    // Six bytes replace six, so the size stays 4096. Offset 0x123 is 291, in row 0x12 (291 / 16 =
    // 18), and the match ends at 0x128 in the same row, which is why a single highlighted range is
    // expected.
    data.replace(0x123, 6, "needle");
    const std::string path = dir.WriteFile("hay.bin", data);
    TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
    OnNextModal<TRV_BinSearchDlg>([](TRV_BinSearchDlg* search) {
        EXPECT_EQ(search->GetStartEdit()->text(), "0");
        // The stop position is inclusive: the offset of the last byte, not the size.
        EXPECT_EQ(search->GetStopEdit()->text(), "4095");
        search->GetKindBox()->setCurrentIndex(1);
        search->GetPatternEdit()->setText("needle");
        search->GetSearchButton()->click();
    });
    editor.DoSearch();
    // The found row becomes the top row. Row 18 is well below the last row of this file (256 - 13
    // = 243), so no clamping interferes.
    EXPECT_EQ(editor.GetTopRow(), 0x12u);
    EXPECT_EQ(editor.IsRowSelected(0x12), 1);
    EXPECT_EQ(editor.GetHexPane()->extraSelections().size(), 1);
    // The HEX form of the same bytes, offered again with the last kind.
    OnNextModal<TRV_BinSearchDlg>([](TRV_BinSearchDlg* search) {
        EXPECT_EQ(search->GetKindBox()->currentIndex(), 1);
        EXPECT_EQ(search->GetPatternEdit()->text(), "needle");
        search->GetKindBox()->setCurrentIndex(0);
        // This can't occur in the data: its bytes fall by one, while those of the pattern rise by
        // 7 modulo 256, and the inserted word is plain ASCII.
        search->GetPatternEdit()->setText("ff fe fd fc fb");
        // Set explicitly so that the search covers the file from its beginning, whatever start
        // position the dialog offers the second time.
        search->GetStartEdit()->setText("0");
        search->GetSearchButton()->click();
    });
    editor.DoSearch();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified search pattern not found.");
    // A failed search also removes the highlight of the earlier match.
    EXPECT_TRUE(editor.GetHexPane()->extraSelections().isEmpty());
}

TEST(GuiBinDialogs, RefusalsOfTheHexAndSearchDialogs)
{
    FakePrompt prompt;
    // The dialog is never run modally; Accept is called directly, and a refusal is seen by its
    // message, success by the dialog's result.
    TRV_BinEditDlg edit(nullptr);
    const unsigned char bytes[] = {0x41, 0x42, 0x43};
    edit.SetHexData(bytes, 3);
    EXPECT_EQ(edit.GetCurrentEdit()->text(), "41 42 43");
    // A null Message marks input that must be accepted. "41 424 3" has the same eight characters
    // as a valid entry for three bytes, so it passes for length and has to be caught by the check
    // of the digit pairs.
    struct EditCase {
        const char* Text;
        const char* Message;
    } edits[] = {{"", "Please, enter a series of HEX data bytes to save to the file."},
                 {"41 42", "The entered HEX data should be of the same length."},
                 {"41 424 3", "One or more of the specified HEX data bytes is invalid."},
                 {"61 62 63", nullptr}};
    for (const EditCase& test : edits) {
        prompt.Messages.clear();
        edit.GetNewEdit()->setText(test.Text);
        edit.Accept();
        if (test.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u) << test.Text;
            EXPECT_EQ(prompt.Messages[0].Text, test.Message);
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
            EXPECT_EQ(edit.result(), QDialog::Accepted);
        }
    }
    // Larger than needed, so the count of 3 has to come from the entered data and not from the
    // buffer size.
    unsigned char back[8];
    uint32_t count = 0;
    ASSERT_EQ(edit.GetHexData(back, sizeof(back), &count), 1);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(back[0], 0x61);

    TRV_BinSearchDlg search(nullptr);
    // A size of 100 makes 0 to 99 the valid offsets, so 100 is refused at either end.
    search.SetSearchData(0, 100, 0, "");
    // Some rows fix the order of the checks: start 100 with stop 99 is both outside and greater
    // than the stop, and the outside message wins. Equal positions are refused too, so a search
    // range spans at least two bytes.
    struct SearchCase {
        const char* Pattern;
        const char* Start;
        const char* Stop;
        const char* Message;
    } searches[] = {
        {"", "0", "99", "Please, enter a pattern to search for."},
        {"FF", "", "99", "Please, enter a start file position."},
        {"FF", "100", "99", "The specified start position is outside of the file."},
        {"FF", "0", "100", "The specified stop position is outside of the file."},
        {"FF", "0", "0", "The specified start position equals the stop position."},
        {"FF", "10", "5", "The specified start position is greater than the stop position."},
        {"F FE", "0", "99", "The specified HEX search pattern is invalid."},
        {"GG", "0", "99", "The specified HEX search pattern is invalid."},
        {"ff fe fd", "0", "99", nullptr},
    };
    for (const SearchCase& test : searches) {
        prompt.Messages.clear();
        search.GetPatternEdit()->setText(test.Pattern);
        search.GetStartEdit()->setText(test.Start);
        search.GetStopEdit()->setText(test.Stop);
        search.Accept();
        if (test.Message) {
            ASSERT_EQ(prompt.Messages.size(), 1u) << test.Pattern;
            // Compared as a prefix, because a message may go on after the part listed in the
            // table.
            EXPECT_EQ(prompt.Messages[0].Text.substr(0, strlen(test.Message)), test.Message) << test.Pattern;
        } else {
            EXPECT_TRUE(prompt.Messages.empty());
        }
    }
}

namespace {

// Builds a disk from pairs of attribute id and raw value. One value serves as both the current and
// the worst reading; at 100 against the threshold of 10 no attribute is near failing by that
// measure, so a warning in the test has to come from the raw values.
TRV_SmartDiskInfo* NewDisk(const char* model, int enabled, std::vector<std::pair<uint32_t, uint64_t>> raws,
                           uint8_t value)
{
    auto* disk = new TRV_SmartDiskInfo;
    disk->SetModelNumber(model);
    disk->SetSerialNumber("S3R1AL");
    disk->SetFirmwareRevision("FW1.0");
    disk->SetDiskSize(500107862016ull);
    disk->SetSmartEnabled(enabled);
    for (const auto& [id, raw] : raws) {
        auto* attribute = new TRV_SmartAttribute;
        attribute->SetAttributeId(id);
        attribute->SetValue(value);
        attribute->SetWorstValue(value);
        attribute->SetThreshold(10);
        attribute->SetRawValue(raw);
        disk->GetAttributeList()->AddItemToTail(attribute);
    }
    return disk;
}

}  // namespace

TEST(GuiSmartReportDlg, ShowsSavesAndLoadsAReport)
{
    TempDir dir;
    GuiConfigs c;
    FakePrompt prompt;
    TRV_SmartReport report;
    report.SetHostName("host");
    report.SetDate("2026-12-19");
    report.SetTime("10:30:15");
    // 194 is 0xC2, the id expected in the table. Its raw value has bits above the low 32, so a cut
    // to 32 bits would show in the HEX form below.
    TRV_SmartDiskInfo* first = NewDisk("Samsung SSD 860", 1, {{5, 255}, {194, 0x1200000021ull}, {9, 1234}}, 100);
    TRV_SmartDiskInfo* second = NewDisk("USB Stick", 0, {{1, 0}}, 100);
    second->SetDiskId(1);
    ASSERT_EQ(report.AddDiskInfo(first), 1);
    ASSERT_EQ(report.AddDiskInfo(second), 1);
    TRV_SmartReportDlg dialog(nullptr, &c.User);
    ASSERT_EQ(dialog.UpdateDialog(&report), 1);
    ASSERT_EQ(dialog.GetDiskList()->count(), 2);
    QTreeWidget* table = dialog.GetAttributeTable();
    ASSERT_EQ(table->topLevelItemCount(), 3);
    EXPECT_EQ(table->topLevelItem(0)->text(1), "05");
    EXPECT_EQ(table->topLevelItem(0)->text(2), "Reallocated Sectors Count");
    EXPECT_EQ(table->topLevelItem(0)->text(6), "255");
    EXPECT_EQ(table->topLevelItem(1)->text(1), "C2");
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);  // reallocated sectors: a warning
    EXPECT_EQ(dialog.GetDateLabel()->text(), "Report Date: 2026-12-19 10:30:15");
    EXPECT_EQ(dialog.GetModelLabel()->text(), "Disk Model: Samsung SSD 860");
    TakeScreenshot(&dialog, "smart-viewer");
    // The mode is read when the table is filled, so the test switches to the other disk and back
    // to have it rebuilt. In this mode raw values are 12 HEX digits: 255 becomes 0000000000FF, and
    // 0x1200000021 gets two leading zeros.
    c.User.SetDiskSmartRawValuesMode(1);
    dialog.GetDiskList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 0u);  // SMART off: grey
    dialog.GetDiskList()->setCurrentIndex(0);
    EXPECT_EQ(table->topLevelItem(0)->text(6), "0000000000FF");
    EXPECT_EQ(table->topLevelItem(1)->text(6), "001200000021");

    // Saved under the proposed name's date and time, loaded back.
    EXPECT_TRUE(TRV_SmartReportDlg::ProposedName("/home/u", "2026-12-19", "10:30:15")
                    .endsWith("/Harbrook SMART Report 2026-12-19 103015.qrp"));
    // The file prompt answers with this path for the save and, as it is left unchanged, for the
    // load further down.
    prompt.FileName = QString::fromStdString(dir.Path() + "/smart.qrp");
    dialog.SaveReport();
    EXPECT_EQ(prompt.Captions.back(), "Save SMART Report");
    TRV_SmartReport empty;
    TRV_SmartReportDlg loaded(nullptr, &c.User);
    // Starting from a report without disks proves that the two disks seen afterwards come from the
    // file.
    ASSERT_EQ(loaded.UpdateDialog(&empty), 1);
    loaded.LoadReport();
    EXPECT_EQ(loaded.GetDiskList()->count(), 2);
    // Another report type is refused and the shown report stays.
    const std::string other = dir.WriteFile("other.qrp", "not a report");
    prompt.FileName = QString::fromStdString(other);
    prompt.Messages.clear();
    loaded.LoadReport();
    EXPECT_EQ(loaded.GetDiskList()->count(), 2);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The selected report file is invalid or corrupted.");
}

TEST(GuiFilePropDlg, ASelectionOfThreeFilesSumsTheirSizes)
{
    TempDir dir;
    GuiConfigs c;
    TRV_List<unsigned long> directories;
    TRV_List<unsigned long> files;
    const size_t sizes[] = {100, 200, 300};
    for (size_t i = 0; i < 3; ++i)
        files.AddItemToTail(0ul, dir.WriteFile("file" + std::to_string(i) + ".dat", Bytes(sizes[i])).c_str());
    TRV_FilePropDlg dialog(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(dialog.Init(&directories, &files), 1);
    EXPECT_STREQ(dialog.GetSelectString(), "3 Files Selected");
    TRV_FilePropTab* statistics = dialog.GetPage("Statistics");
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(dialog.GetTabs()->tabText(0), "Statistics");
    // The statistics are gathered while the event loop runs, so the test waits twice: for the
    // scout to leave status 11, then for the page to show its result. Reading the values right
    // after the first wait could still find the old ones.
    ASSERT_TRUE(WaitUntil([&] { return statistics->GetScout()->GetProcessStatus() != 11; }));
    ASSERT_TRUE(WaitUntil([&] { return statistics->GetValue("Total Files") == "3"; }));
    // The leading part is a formatted size; the exact number of bytes stands in the brackets: 100
    // + 200 + 300 = 600, and 600 / 3 gives the average of 200.
    EXPECT_TRUE(statistics->GetValue("Total Space").endsWith("(600)")) << statistics->GetValue("Total Space").toStdString();
    EXPECT_EQ(statistics->GetValue("Average File Size").toStdString(), "200 Bytes");
    EXPECT_EQ(statistics->GetValue("Min File Size").toStdString(), "100 Bytes");
    EXPECT_EQ(statistics->GetValue("Max File Size").toStdString(), "300 Bytes");
    EXPECT_NE(std::string(dialog.GetStatusLabel()->GetStatusText()).find("3 Files, 600 Bytes"), std::string::npos)
        << dialog.GetStatusLabel()->GetStatusText();
    // One disk: its file system page and an Explore button.
    EXPECT_NE(dialog.GetPage("File System"), nullptr);
    EXPECT_NE(dialog.GetButton("Explore ..."), nullptr);
    // Permissions belong to one item, so a selection of several has no such button. The lookup
    // goes by the exact label, trailing blank included; a misspelt label would make this check
    // pass for nothing.
    EXPECT_EQ(dialog.GetButton("Permissions ... "), nullptr);
    TakeScreenshot(&dialog, "file-properties-selection");
    TRV_FilePropDlg none(nullptr, &c.Config, &c.User, &c.Params);
    TRV_List<unsigned long> nothing;
    // An empty selection is refused by Init.
    EXPECT_EQ(none.Init(&nothing, &nothing), 0);
}

TEST(GuiFilePropDlg, PagesOfADirectoryAFileAndADisk)
{
    TempDir dir;
    GuiConfigs c;
    FakePrompt prompt;
    std::filesystem::create_directories(dir / "sub/deeper");
    dir.WriteFile("sub/a.txt", "abc");
    dir.WriteFile("sub/deeper/b.txt", "defgh");
    // The root is passed as a directory but is treated as a disk: Disk Space comes first and there
    // is no General page. The order of the tabs is part of the check.
    struct Case {
        std::string Path;
        int IsDirectory;
        std::vector<std::string> Tabs;
        const char* Select;
    } cases[] = {
        {dir.Path() + "/sub", 1, {"General", "Statistics", "Disk Space", "File System"}, "1 Directory Selected"},
        {dir.Path() + "/sub/a.txt", 0, {"General", "Statistics", "Disk Space", "File System"}, "1 File Selected"},
        {"/", 1, {"Disk Space", "Statistics", "File System"}, "1 Disk Selected"},
    };
    for (const Case& test : cases) {
        TRV_FilePropDlg dialog(nullptr, &c.Config, &c.User, &c.Params);
        ASSERT_EQ(dialog.Init(test.Path.c_str(), test.IsDirectory), 1);
        std::vector<std::string> tabs;
        for (int i = 0; i < dialog.GetTabs()->count(); ++i)
            tabs.push_back(dialog.GetTabs()->tabText(i).toStdString());
        EXPECT_EQ(tabs, test.Tabs) << test.Path;
        EXPECT_STREQ(dialog.GetSelectString(), test.Select);
        EXPECT_NE(dialog.GetButton("Permissions ... "), nullptr);
        // The root is left out because its counts depend on the machine.
        if (test.IsDirectory == 1 && test.Path != "/") {
            TRV_FilePropTab* statistics = dialog.GetPage("Statistics");
            ASSERT_TRUE(WaitUntil([&] { return statistics->GetScout()->GetProcessStatus() != 11; }));
            ASSERT_TRUE(WaitUntil([&] { return statistics->GetValue("Total Files") == "2"; }))
                << statistics->GetValue("Total Files").toStdString() << " "
                << statistics->GetValue("Directories").toStdString() << " " << statistics->GetScout()->GetSelectedFiles();
            // The directory itself isn't counted: "deeper" is the one directory and lies at depth
            // 1, while the two files are those of both levels.
            EXPECT_EQ(statistics->GetValue("Directories"), "1");
            EXPECT_EQ(statistics->GetValue("Max Depth"), "1");
            EXPECT_EQ(dialog.GetPage("General")->GetValue("Name"), "sub");
            TakeScreenshot(&dialog, "file-properties-directory");
            // The permissions of the directory: the mode's three entries.
            OnNextModal<TRV_DaclDlg>([](TRV_DaclDlg* dacl) {
                EXPECT_EQ(dacl->GetList()->topLevelItemCount(), 3);
                // Rests on the directory having been created with full owner rights, the usual
                // result of create_directories; an umask that takes owner bits away would change
                // this text.
                EXPECT_EQ(dacl->GetList()->topLevelItem(0)->text(3), "Full Control");
                EXPECT_NE(std::string(dacl->GetStatusLabel()->GetStatusText()).find("3 Permissions Defined For"),
                          std::string::npos);
                TakeScreenshot(dacl, "permissions-view");
                // Ends the modal loop so that ViewPermissions returns.
                dacl->accept();
            });
            dialog.ViewPermissions();
        }
        if (test.IsDirectory == 0) {
            EXPECT_EQ(dialog.GetPage("General")->GetValue("Size").toStdString(), "3 Bytes (3 bytes)");
            EXPECT_NE(dialog.GetButton("Open File"), nullptr);
        }
    }
    // A vanished path: refused with its message.
    TRV_FilePropDlg gone(nullptr, &c.Config, &c.User, &c.Params);
    const std::string lost = dir.WriteFile("lost.txt", "x");
    ASSERT_EQ(gone.Init(lost.c_str(), 0), 1);
    // Removed after Init has succeeded, so the refusal shows that ViewPermissions looks at the
    // path again instead of relying on what Init found. No dialog handler is armed, as none may
    // open.
    std::remove(lost.c_str());
    gone.ViewPermissions();
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, "The selected file does not exist.");
}

TEST(GuiBinEditorScreenshot, EditorAndItsDialogs)
{
    TempDir dir;
    GuiConfigs c;
    std::string data = Bytes(3000);
    // The text is exactly 24 bytes long, so the size stays 3000. It starts at offset 16, the
    // beginning of row 1, and runs through the first half of row 2, giving the text pane something
    // readable.
    data.replace(16, 24, "Harbrook binary editor. ");
    const std::string path = dir.WriteFile("sample.bin", data);
    TRV_BinEditor editor(nullptr, &c.Config, &c.User, &c.Params);
    ASSERT_EQ(editor.OpenFile(path.c_str()), 1);
    TakeScreenshot(&editor, "binary-editor");
    TRV_BinEditDlg edit(nullptr);
    // The first four bytes of the text placed in the sample file, so that the pictures match each
    // other.
    const unsigned char bytes[] = {0x48, 0x61, 0x72, 0x62};
    edit.SetHexData(bytes, 4);
    TakeScreenshot(&edit, "binary-editor-hex-data");
    TRV_BinSearchDlg search(nullptr);
    search.SetSearchData(0, 3000, 1, "editor");
    TakeScreenshot(&search, "binary-editor-search");
}
