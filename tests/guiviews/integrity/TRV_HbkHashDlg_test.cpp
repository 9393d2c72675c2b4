// The hash signatures window and its properties dialog: a report made by the
// utility's hash run opens from its file, its text export equals sha256sum
// over the same tree, selected-only saves write only the selected rows, the
// status line's singular and plural, access errors, the actions that need a
// selected current row, and the properties dialog's geometry and rows.
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiviews/integrity/HashReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "integrity/TRV_HashSigModel.h"
#include "integrity/TRV_HashSigPropDlg.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "integrity/TRV_HbkHashView.h"
#include "integrity/TRV_HashReport.h"
#include "integrity/TRV_HashSignature.h"
#include "results/TRV_ResultWindowOpener.h"

namespace {

using hash_test::HashWindowFixture;
using hash_test::MakeHashTree;

// The digests compared below come in different letter cases, so both sides pass through here
// first. The text is taken by value, which leaves the caller's string as it was.
std::string Lower(std::string text)
{
    // std::tolower is defined only for unsigned char values and EOF, hence the parameter type.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "<digest> <name>" lines of a text report, the digest in lower case.
std::set<std::string> ExportedLines(const std::string& path)
{
    // A set drops the order of the lines, so a report can be compared with another source that
    // lists the same files in a different order.
    std::set<std::string> lines;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        // 64 hex digits, one blank and at least one character of name make 66 characters or more.
        // Titles, blank lines and totals fail the test and are skipped, so a caller sees only
        // signature lines.
        if (line.size() > 65 && line[64] == ' ' &&
            std::all_of(line.begin(), line.begin() + 64, [](unsigned char c) { return std::isxdigit(c); }))
            lines.insert(Lower(line.substr(0, 64)) + " " + line.substr(65));
    }
    return lines;
}

// Closes each finished export's progress dialog.
struct ProgressCloser {
    // Counts only the clicks made here. A progress dialog that closes by itself leaves it at 0,
    // which is how a test tells the two endings apart.
    int Closed = 0;
    // The lambda holds this, so the object has to stay where it was constructed for as long as the
    // driver runs.
    ModalDriver Driver{[this](QWidget* modal) {
        if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal)) {
            // Both conditions must hold before the click, so an export that is still polling is
            // left to run to its end.
            if (progress->GetButton()->isEnabled() && !progress->IsPolling()) {
                ++Closed;
                progress->GetButton()->click();
            }
        }
    }};
};


}  // namespace

// Three sets are built from the same ten files and must be equal: what sha256sum prints, what the
// export writes and what the model's rows show. Names are full paths in all three.
TEST_F(HashWindowFixture, TextExportEqualsSha256sumOverTheTree)
{
    HashTree();
    TRV_HbkHashDlg window(nullptr, &Config, &User, nullptr, &Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_EQ(window.GetModel()->rowCount(), 10);
    // Column 2 holds the signature, and its header names the hash type.
    EXPECT_EQ(window.GetModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "SHA256");
    window.show();
    TakeScreenshot(&window, "hash_signatures_window");

    // env finds sha256sum on the PATH. Each file is an argument of its own, which keeps a name
    // with a blank, such as "g 4.txt", in one piece.
    ProgramRun sum;
    sum.Args = {"sha256sum"};
    for (const std::string& file : Files)
        sum.Args.push_back(file);
    ProgramResult expected = RunProgram("/usr/bin/env", sum);
    ASSERT_EQ(expected.ExitCode, 0) << expected.Output;
    std::set<std::string> sums;
    std::istringstream in(expected.Output);
    std::string line;
    while (std::getline(in, line)) {
        // sha256sum puts two characters between digest and name where the report puts one, so the
        // name starts at 66 here and at 65 in ExportedLines. Both end up as "<digest> <name>".
        if (line.size() > 66)
            sums.insert(Lower(line.substr(0, 64)) + " " + line.substr(66));
    }
    // Ten different lines must be there before the comparison, or two sets that are both empty
    // would pass as equal.
    ASSERT_EQ(sums.size(), 10u);

    FakePrompt prompt;
    // The answer has to be in place before the export asks for a file name.
    prompt.FileName = QString::fromStdString(Dir / "all.txt");
    ProgressCloser closer;
    window.ExportTextReport();
    // The progress closes itself once the report is written.
    EXPECT_EQ(closer.Closed, 0);
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions[0], "Save Text Report");
    EXPECT_EQ(prompt.Filters[0], "Text Files (*.txt)");
    EXPECT_TRUE(IsProposedReportName(prompt.Proposals[0], "Harbrook Hash Report", "txt")) << prompt.Proposals[0];
    EXPECT_EQ(ExportedLines(Dir / "all.txt"), sums);
    // The window's own rows say the same.
    std::set<std::string> shown;
    for (int row = 0; row < 10; ++row)
        shown.insert(Lower(window.GetModel()->SignatureText(row).toStdString()) + " " +
                     window.GetModel()->FullName(row).toStdString());
    EXPECT_EQ(shown, sums);
}

// All cases share one window and one prompt. Select clears the earlier selection first, so a case
// does not depend on the one before it.
TEST_F(HashWindowFixture, SelectedSavesWriteOnlyTheSelectedRows)
{
    HashTree();
    TRV_HbkHashDlg window(nullptr, &Config, &User, nullptr, &Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    FakePrompt prompt;
    ProgressCloser closer;
    // Written is the number of digests expected in the file, Asked the number of file prompts. The
    // "all.txt" case selects row 2 only and still expects 10, because the full export disregards
    // the selection; "none.txt" selects nothing and expects neither prompt nor file.
    struct Case {
        const char* File;
        void (TRV_HbkHashDlg::*Save)();
        std::vector<int> Rows;
        size_t Written;
        int Asked;
    } cases[] = {
        {"three.txt", &TRV_HbkHashDlg::ExportSelectedTextReport, {1, 4, 7}, 3, 1},
        {"none.txt", &TRV_HbkHashDlg::ExportSelectedTextReport, {}, 0, 0},
        {"all.txt", &TRV_HbkHashDlg::ExportTextReport, {2}, 10, 1},
        {"three.csv", &TRV_HbkHashDlg::ExportSelectedCsvReport, {0, 5, 9}, 3, 1},
        {"three.html", &TRV_HbkHashDlg::ExportSelectedHtmlReport, {3, 6, 8}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        // Captions grows over the whole loop, so each case looks at the difference. After
        // "three.txt" it holds 1, and "none.txt" must leave it there: 1 - 1 = 0.
        const size_t asked = prompt.Captions.size();
        prompt.FileName = QString::fromStdString(Dir / c.File);
        Select(window, c.Rows);
        (window.*c.Save)();
        EXPECT_EQ(prompt.Captions.size() - asked, static_cast<size_t>(c.Asked));
        // A save that asked for a file must leave no row selected. For the case without a prompt
        // the second half makes this pass whatever the selection is.
        EXPECT_TRUE(window.GetView()->selectionModel()->selectedRows().isEmpty() || c.Asked == 0);
        if (!c.Asked) {
            EXPECT_FALSE(std::filesystem::exists(Dir / c.File));
            continue;
        }
        const std::string text = ReadText(Dir / c.File);
        // Searching for the digests works alike for text, CSV and HTML. The ten files differ in
        // length and content, so each digest stands for one row.
        size_t written = 0;
        for (int row = 0; row < 10; ++row) {
            if (text.find(window.GetModel()->SignatureText(row).toStdString()) != std::string::npos)
                ++written;
        }
        EXPECT_EQ(written, c.Written);
        // The count alone would accept three wrong rows; this ties it to the rows that were
        // selected.
        for (int row : c.Rows)
            EXPECT_NE(text.find(window.GetModel()->SignatureText(row).toStdString()), std::string::npos);
    }
}

TEST_F(HashWindowFixture, StatusLineCountsAndEmptyReport)
{
    // Only a count of one takes the singular, so zero, one and two cover both forms. An empty
    // report also has nothing to save, which SaveEnabled expresses.
    struct Case {
        uint32_t Files;
        const char* Starts;
        int SaveEnabled;
    } cases[] = {
        {0, "0 Files, ", 0},
        {1, "1 File, ", 1},
        {2, "2 Files, ", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Files);
        // A new directory for each case keeps the files and the h.qrp of the previous case out of
        // this one.
        TempDir dir;
        std::filesystem::create_directories(dir / "t");
        for (uint32_t i = 0; i < c.Files; ++i)
            std::ofstream(dir / ("t/x" + std::to_string(i))) << "content " << i;
        ProgramRun run;
        run.Args = {"-hash", "-dir", dir / "t", "-save_report", dir / "h.qrp", "-no_results", "-quiet"};
        ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        // A local report is used instead of the fixture's, so it starts empty each time. When
        // nothing gets loaded for zero files, the window opens over that empty report.
        TRV_HashReport report(&Config, &User, nullptr);
        uint32_t error = 0;
        // Load is tried only after a successful run. With one or two files a failure of either
        // step ends the test at the assertion.
        if (result.ExitCode != 0 || !report.Load((dir / "h.qrp").c_str(), 1, nullptr, &error)) {
            ASSERT_EQ(c.Files, 0u) << result.Output;  // an empty run may write no report
        }
        TRV_HbkHashDlg window(nullptr, &Config, &User, nullptr, &report);
        ASSERT_EQ(window.UpdateDialog(), 1);
        const std::string status = window.GetStatusText().toStdString();
        // Only the two ends of the status are checked, the file count at the start and the
        // signature count's noun at the end.
        EXPECT_TRUE(status.starts_with(c.Starts)) << status;
        EXPECT_TRUE(status.ends_with(c.Files == 1 ? "Hash Signature" : "Hash Signatures")) << status;
        EXPECT_EQ(window.GetSaveButton()->isEnabled(), c.SaveEnabled != 0);
        EXPECT_EQ(window.BuildContextMenu()->isEnabled(), c.SaveEnabled != 0);
        EXPECT_EQ(window.GetModel()->rowCount(), static_cast<int>(c.Files));
        if (c.Files == 2) {
            window.show();
            TakeScreenshot(&window, "hash_signatures_two");
        }
    }
}

// The driver records what each properties dialog shows, so the number of titles is the number of
// dialogs that opened.
TEST_F(HashWindowFixture, RowActionsNeedASelectedCurrentRow)
{
    HashTree();
    TRV_HbkHashDlg window(nullptr, &Config, &User, nullptr, &Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.show();
    std::vector<std::string> titles;
    std::vector<std::string> fields;
    std::vector<int> rows;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* dialog = dynamic_cast<TRV_HashSigPropDlg*>(modal)) {
            titles.push_back(dialog->windowTitle().toStdString());
            fields.push_back(dialog->GetSignatureField()->text().toStdString());
            rows.push_back(dialog->GetPropertyList()->topLevelItemCount());
            // The title has already been added, so a size of 1 means the first dialog, and just
            // one screenshot is taken.
            if (titles.size() == 1)
                TakeScreenshot(dialog, "hash_signature_properties");
            // The fields are read before this, while the dialog is still open.
            dialog->accept();
        }
    });
    driver.Ignore(&window);
    // No current row, then a current row that is not selected: nothing.
    window.SignatureProperties();
    // NoUpdate moves the current index without touching the selection, which gives the state
    // wanted here: row 3 is current and nothing is selected.
    window.GetView()->selectionModel()->setCurrentIndex(window.GetModel()->index(3, 0),
                                                        QItemSelectionModel::NoUpdate);
    window.SignatureProperties();
    EXPECT_TRUE(titles.empty());
    // Select makes row 3 both selected and current, the state in which the dialog opens.
    Select(window, {3});
    window.SignatureProperties();
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "SHA256 Properties");
    EXPECT_EQ(fields[0], window.GetModel()->SignatureText(3).toStdString());
    // The file still exists on disk, so the full list of twelve properties is there.
    EXPECT_EQ(rows[0], 12);
    // A double click opens the properties of that row.
    Select(window, {5});
    // The click lands in column 1, not in the signature column; the digest then proves that row 5
    // was the one opened.
    window.ItemClicked(window.GetModel()->index(5, 1));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(fields[1], window.GetModel()->SignatureText(5).toStdString());
}

TEST_F(HashWindowFixture, UnreadableFileShowsTheAccessError)
{
    HashTree();
    tagTRV_HASH_SIGNATURE* record = nullptr;
    // The pointer leads to the report's own record, so the change below is what the window and the
    // dialog see.
    ASSERT_EQ(Report.GetSignature(2, &record), 1);
    // Status 0 stands for a file that could not be read. It is set before the window is created
    // and filled.
    record->Status = 0;
    TRV_HbkHashDlg window(nullptr, &Config, &User, nullptr, &Report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    EXPECT_EQ(window.GetModel()->index(2, 2).data().toString().toStdString(), "!!! Error Accessing File !!!");
    // The user role of column 0 gives the record's number in the report, the same 2 that
    // GetSignature was called with.
    EXPECT_EQ(window.GetModel()->index(2, 0).data(Qt::UserRole).toUInt(), 2u);
    // The file itself is still on disk and readable, so the missing properties below follow from
    // the record's status and not from the path.
    TRV_HashSigPropDlg dialog(&window, Report.GetSignatureType(), record,
                              window.GetModel()->FullName(2).toUtf8().constData());
    EXPECT_EQ(dialog.GetSignatureField()->text().toStdString(), "!!! Error Accessing File !!!");
    EXPECT_FALSE(dialog.GetSignatureField()->isEnabled());
    EXPECT_EQ(dialog.GetPropertyList()->topLevelItemCount(), 0);
}

TEST(TRV_HashSigPropDlg, PlacesItsWidgetsAndListsThePropertiesInOrder)
{
    TempDir dir;
    dir.WriteFile("one.txt", "abc");
    // Only the first four bytes are given and the rest are zero. Each byte becomes two upper case
    // hex digits, so they settle the eight characters compared below.
    static const uint8_t kDigest[32] = {0xBA, 0x78, 0x16, 0xBF};
    tagTRV_HASH_SIGNATURE record{1, 0, 1, "one.txt", kDigest};
    TRV_HashSigPropDlg dialog(nullptr, 0, &record, (dir / "one.txt").c_str());
    EXPECT_EQ(dialog.GetSignatureField()->text().toStdString().substr(0, 8), "BA7816BF");
    EXPECT_TRUE(dialog.GetSignatureField()->isReadOnly());
    QTreeWidget* list = dialog.GetPropertyList();
    const char* names[] = {"Name", "Directory", "Type", "Size", "Size On Disk", "Created", "Last Modified",
                           "Last Accessed", "Attributes", "User", "Group", "Permissions"};
    // The loop reads twelve items, and topLevelItem returns null past the end, so a wrong count
    // has to stop the test here.
    ASSERT_EQ(list->topLevelItemCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString(), names[i]);
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "one.txt");
    // The margins and gaps are 10, and the field and button are 24 high. At 440 by 200 the field
    // is 440 - 20 = 420 wide, the list starts at 10 + 24 + 10 = 44 and is 200 - 88 = 112 high, and
    // the button sits at (440 - 60) / 2 = 190 and 200 - 34 = 166. Only the widths, the list's
    // height and the button's position change with the size.
    struct Case {
        int W, H;
        QRect Field, List, Close;
    } cases[] = {
        {440, 200, {10, 10, 420, 24}, {10, 44, 420, 112}, {190, 166, 60, 24}},
        {600, 400, {10, 10, 580, 24}, {10, 44, 580, 312}, {270, 366, 60, 24}},
    };
    // A hidden widget gets its resize event only when it is shown, so the dialog is shown before
    // the sizes are tried.
    dialog.show();
    for (const Case& c : cases) {
        dialog.resize(c.W, c.H);
        QApplication::processEvents();
        EXPECT_EQ(dialog.GetSignatureField()->geometry(), c.Field) << c.W;
        EXPECT_EQ(list->geometry(), c.List) << c.W;
        EXPECT_EQ(dialog.GetCloseButton()->geometry(), c.Close) << c.W;
    }
    // A file gone since the run: the signature, no properties.
    TRV_HashSigPropDlg gone(nullptr, 0, &record, (dir / "missing.txt").c_str());
    // Unlike a record with status 0, this one keeps its field enabled: the signature is valid
    // although the path leads to no file.
    EXPECT_TRUE(gone.GetSignatureField()->isEnabled());
    EXPECT_EQ(gone.GetPropertyList()->topLevelItemCount(), 0);
}

TEST(TRV_HbkHashDlgOpener, HashReportFileOpensItsWindow)
{
    TempDir dir;
    MakeHashTree(dir / "tree");
    ProgramRun run;
    run.Args = {"-hash", "-dir", dir / "tree", "-save_report", dir / "h.qrp", "-no_results", "-quiet"};
    ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    // -1 remains if the driver never meets the window, which sets that failure apart from a window
    // with no rows.
    int rows = -1;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_HbkHashDlg*>(modal)) {
            rows = window->GetModel()->rowCount();
            // Accepting ends the modal window, so that OpenReportFile can return.
            window->accept();
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::HasWindow(TRV_REPORT_TYPE_HASH), 1);
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, (dir / "h.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 10);
}

TEST(TRV_HbkHashDlgLarge, AHundredThousandRowsOpenAndScroll)
{
    // The utility's report of two files, grown to 100,000 records in the
    // report file's own line form.
    TempDir dir;
    std::filesystem::create_directories(dir / "t");
    dir.WriteFile("t/a", "1");
    dir.WriteFile("t/b", "2");
    ProgramRun run;
    run.Args = {"-hash", "-dir", dir / "t", "-save_report", dir / "h.qrp", "-no_results", "-quiet"};
    ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::string text = ReadText(dir / "h.qrp");
    // Everything up to and including the "EOH" line is kept, hence head + 4. The utility's own
    // records are dropped, and the new second line carries the count 100000, which must match the
    // number of lines written by the loop.
    const size_t head = text.find("EOH\n");
    ASSERT_NE(head, std::string::npos);
    std::string grown = text.substr(0, head + 4) + "0 100000\n";
    for (int i = 0; i < 100000; ++i) {
        char line[160];
        // The loop number serves as digest and as name, so no two records are alike: 255 gives 62
        // zeros and FF, with the name file000255. A line is 82 characters long and fits the
        // buffer.
        snprintf(line, sizeof(line), "1 0 0 %064X file%06d\n", static_cast<unsigned>(i), i);
        grown += line;
    }
    {
        // The inner block closes the stream, so the whole file is written before Load opens it.
        std::ofstream out(dir / "big.qrp", std::ios::binary);
        out << grown;
    }
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_HashReport report(&config, &user, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((dir / "big.qrp").c_str(), 1, nullptr, &error), 1) << error;
    ASSERT_EQ(report.GetSignatureCount(), 100000u);
    // The clock starts after loading, so the first time covers only creating, filling and showing
    // the window.
    const auto start = std::chrono::steady_clock::now();
    TRV_HbkHashDlg window(nullptr, &config, &user, nullptr, &report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    window.show();
    QApplication::processEvents();
    const auto opened = std::chrono::steady_clock::now();
    window.GetView()->scrollToBottom();
    // The model hands out its rows in portions. Each round fetches one and scrolls to the new end,
    // until none is left; only then does rowCount give the full 100,000.
    while (window.GetModel()->canFetchMore(QModelIndex())) {
        window.GetModel()->fetchMore(QModelIndex());
        window.GetView()->scrollToBottom();
        QApplication::processEvents();
    }
    const auto scrolled = std::chrono::steady_clock::now();
    EXPECT_EQ(window.GetModel()->rowCount(), 100000);
    // The records hold bare names, so the directory in front comes from the part of the report
    // kept from the utility's run.
    EXPECT_EQ(window.GetModel()->FullName(99999).toStdString(), (dir / "t") + "/file099999");
    const auto ms = [](auto a, auto b) { return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    // The times are recorded and printed but not compared with a limit, so a slow machine does not
    // fail the test.
    RecordProperty("open_ms", static_cast<int>(ms(start, opened)));
    std::printf("hash window of 100,000 rows: opened in %lld ms, scrolled to the end in %lld ms\n",
                static_cast<long long>(ms(start, opened)), static_cast<long long>(ms(opened, scrolled)));
}
