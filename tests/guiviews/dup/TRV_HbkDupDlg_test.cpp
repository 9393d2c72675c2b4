// The duplicates results window over reports the utility wrote: the sets
// and figures of its text report, the removal actions run through the
// engine's executor after the preview (hard links leave one inode per set,
// the preview lists what was done), the enabling rules, the selection
// commands, and a report of 100,000 duplicate files opening and scrolling.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "catpanel/TRV_ClsCategoryModel.h"
#include "common/TRV_RowSort.h"
#include "catpanel/TRV_ClsSidePanel.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "dup/TRV_DupPreviewDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/TRV_DupSetModel.h"
#include "dup/TRV_DupView.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "text/TRV_String.h"

namespace {

struct TextSet {
    int Files;
    std::string Space;
    std::string First;
};

// "Set 1 - 3 Files, 14.67 KB Disk Space" and the set's first path.
std::vector<TextSet> ParseTextSets(const std::string& text)
{
    std::vector<TextSet> sets;
    std::regex line(R"(Set \d+ - (\d+) Files, (.*) Disk Space\n\n([^\n]+)\n)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
        sets.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3]});
    return sets;
}

struct DupWindowFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{0};
    TRV_HbkConfigUser User{nullptr, nullptr};
    TRV_DupReport Report{&Config, &User, nullptr};
    std::string Tree;
    std::string Text;

    void SetUp() override
    {
        Tree = MakeFiveSetTree(Dir);
        ProgramResult result = RunDuplicates(Tree, Dir / "d.qrp", Dir / "d.txt");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        Text = ReadText(Dir / "d.txt");
        uint32_t error = 0;
        ASSERT_EQ(Report.Load((Dir / "d.qrp").c_str(), 1, nullptr, &error), 1) << error;
    }
};

TEST_F(DupWindowFixture, ReportFileOpensWithTheUtilitysSetsAndFigures)
{
    std::vector<TextSet> expected = ParseTextSets(Text);
    ASSERT_EQ(expected.size(), 5u) << Text;
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    TRV_DupSetModel* model = window.GetModel();
    for (int row = 0; row < 5; ++row) {
        TRV_DupSet* set = model->GetSet(row);
        EXPECT_EQ(model->data(model->index(row, 4), Qt::DisplayRole).toString().toStdString(),
                  std::to_string(expected[static_cast<size_t>(row)].Files));
        char space[260] = {};
        TRV_FormatSize(set->GetDiskSpace(), space, sizeof(space));
        EXPECT_EQ(space, expected[static_cast<size_t>(row)].Space);
        EXPECT_EQ(model->data(model->index(row, 1), Qt::DisplayRole).toString().toStdString(),
                  expected[static_cast<size_t>(row)].First);
        EXPECT_EQ(model->data(model->index(row, 3), Qt::DisplayRole).toString().toStdString(), "None");
    }
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(Text, figures, std::regex(R"(Duplicate Files  (\d+)\nDuplicate Space  ([^\n]+)\n)")));
    EXPECT_EQ(window.GetDupLabel()->text().toStdString(),
              "Duplicates: " + figures[1].str() + " Files, " + figures[2].str());
    EXPECT_EQ(window.GetSelectedLabel()->text().toStdString(), "Selected: 0 Files, 0 Bytes");
    // The side panel classifies the duplicate files by extension.
    ASSERT_TRUE(WaitUntil([&] { return window.GetPanel()->GetModel()->rowCount() > 0; }));
    EXPECT_EQ(window.GetPanel()->GetModel()->data(window.GetPanel()->GetModel()->index(0, 1), Qt::DisplayRole)
                  .toString()
                  .toStdString(),
              "DAT Files");
    TakeScreenshot(&window, "dup_results_window");
}

// A report with more sets than it lets the window list says so, and its
// link lists them all; End then reaches the last row in one press.
TEST_F(DupWindowFixture, ListingFewerSetsThanTheReportSaysSoAndShowsAllOnRequest)
{
    Report.SetMaxDisplaySet(3);
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 3; }));
    EXPECT_TRUE(window.GetShownLabel()->text().startsWith("Showing 3 of 5 sets - "))
        << window.GetShownLabel()->text().toStdString();
    EXPECT_NE(window.GetShownLabel()->text().indexOf("Show all sets"), -1);
    emit window.GetShownLabel()->linkActivated("all");
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    EXPECT_TRUE(window.GetShownLabel()->text().isEmpty()) << window.GetShownLabel()->text().toStdString();
    // The report's own limit is not changed by looking at all sets.
    EXPECT_EQ(Report.GetMaxDisplaySet(), 3u);
}

TEST_F(DupWindowFixture, ButtonsFollowTheDuplicatesAndReadOnlyMode)
{
    struct Case {
        int ReadOnly;
        bool Empty;
        bool Save;
        bool Actions;
    } cases[] = {{0, false, true, true}, {1, false, true, false}, {0, true, false, false}};
    for (const Case& c : cases) {
        Config.SetReadOnlyMode(c.ReadOnly);
        TRV_DupReport empty(&Config, &User, nullptr);
        TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, c.Empty ? &empty : &Report, 0);
        window.UpdateDialog();
        EXPECT_EQ(window.GetButton("Save")->isEnabled(), c.Save);
        EXPECT_EQ(window.GetButton("Select")->isEnabled(), c.Save);
        EXPECT_EQ(window.GetButton("Actions")->isEnabled(), c.Actions);
        EXPECT_EQ(window.GetButton("Execute")->isEnabled(), c.Actions);
        if (c.Empty) {
            EXPECT_EQ(window.GetDupLabel()->text().toStdString(), "Duplicates: 0 Files, 0 Bytes");
        }
    }
    Config.SetReadOnlyMode(0);
}

TEST_F(DupWindowFixture, SelectionCommandsApplyToSelectedRowsOrAll)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    // No row selected: every set.
    window.SelectNewestDuplicates();
    EXPECT_EQ(Report.GetSelectedFiles(), 7u);
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    // Two rows selected: only those.
    window.UnselectAllDuplicates();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.GetView()->selectionModel()->select(window.GetModel()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.GetView()->selectionModel()->select(window.GetModel()->index(2, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.SelectOldestDuplicates();
    // Sets 1 (3 files) and 3 (2 files).
    EXPECT_EQ(Report.GetSelectedFiles(), 3u);
    EXPECT_EQ(window.GetSelectedLabel()->text().left(19).toStdString(), "Selected: 3 Files, ");
    // An action given to sets without a selection selects their newest
    // copies first; a set with a choice keeps it.
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.DeleteDuplicates();
    EXPECT_EQ(Report.GetSelectedFiles(), 7u);
    for (auto* node = Report.GetSetList()->GetHead(); node; node = node->m_Next)
        EXPECT_EQ(node->m_Item->GetActionType(), 2);
}

// Every set is replaced by hard links to its original; the preview's rows
// are exactly the copies the executor reports done, and each set is one
// inode with as many links as the set had files.
TEST_F(DupWindowFixture, HardLinksWithPreviewLeaveOneInodePerSet)
{
    std::vector<std::vector<std::string>> setPaths;
    for (auto* node = Report.GetSetList()->GetHead(); node; node = node->m_Next) {
        std::vector<std::string> paths;
        for (auto* file = node->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
            char path[4096] = {};
            Report.GetPathHash()->BuildFullName(file->m_Item->GetPathId(), file->m_Item->GetName(), path, sizeof(path));
            paths.push_back(path);
        }
        setPaths.push_back(paths);
    }
    ASSERT_EQ(setPaths.size(), 5u);

    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.ReplaceWithHardLinks();
    EXPECT_EQ(Report.GetSelectedFiles(), 7u);

    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    std::set<std::string> previewed;
    int previews = 0;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* preview = qobject_cast<TRV_DupPreviewDlg*>(modal)) {
            ++previews;
            for (int row = 0; row < preview->GetView()->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = preview->GetView()->topLevelItem(row);
                EXPECT_TRUE(item->text(3).startsWith("Hard Link To: "));
                previewed.insert(item->text(1).toStdString());
            }
            TakeScreenshot(preview, "dup_removal_preview");
            preview->ExecuteActions();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    driver.Ignore(&window);
    window.show();
    window.PreviewActions();
    EXPECT_EQ(previews, 1);
    ASSERT_EQ(previewed.size(), 7u);
    std::set<std::string> done;
    for (const std::string& line : window.GetLastDoneActions())
        done.insert(line.substr(0, line.find(" - Hard Link To: ")));
    EXPECT_EQ(done, previewed);
    for (const auto& paths : setPaths) {
        struct stat first {};
        ASSERT_EQ(stat(paths[0].c_str(), &first), 0);
        EXPECT_EQ(first.st_nlink, paths.size()) << paths[0];
        for (const std::string& path : paths) {
            struct stat other {};
            ASSERT_EQ(stat(path.c_str(), &other), 0);
            EXPECT_EQ(other.st_ino, first.st_ino) << path;
        }
    }
    // Every set was dealt with: the report is empty and the commands off.
    EXPECT_EQ(Report.GetSetCount(), 0u);
    EXPECT_FALSE(window.GetButton("Execute")->isEnabled());
    EXPECT_FALSE(window.GetButton("Save")->isEnabled());
}

// A copy that changed after the search is refused by the executor: its set
// stays in the report (with its files), the others leave it.
TEST_F(DupWindowFixture, AFailedActionKeepsItsSet)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.DeleteDuplicates();
    // Every copy of the smallest set is changed in place (same size).
    for (auto* node = Report.GetSetList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetFileSize() != 1007)
            continue;
        for (auto* file = node->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
            if (!file->m_Item->GetSelected())
                continue;
            char path[4096] = {};
            Report.GetPathHash()->BuildFullName(file->m_Item->GetPathId(), file->m_Item->GetName(), path, sizeof(path));
            std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(10);
            out.put('X');
        }
    }
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* preview = qobject_cast<TRV_DupPreviewDlg*>(modal)) {
            preview->ExecuteActions();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    window.show();
    window.PreviewActions();
    EXPECT_EQ(window.GetLastDoneActions().size(), 6u);
    ASSERT_EQ(Report.GetSetCount(), 1u);
    EXPECT_EQ(Report.GetSetList()->GetHead()->m_Item->GetFileSize(), 1007u);
    EXPECT_TRUE(std::filesystem::exists(Tree + "/b/f1.dat"));
    EXPECT_TRUE(window.GetButton("Execute")->isEnabled());
}

// One copy of the three-file set fails, the other copies go: the set keeps
// its original and the failed copy only, and the counters count what is
// left, never what was there before.
TEST_F(DupWindowFixture, APartlyFailedRemovalCountsWhatIsLeft)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.DeleteDuplicates();
    uint64_t size = 0;
    for (auto* node = Report.GetSetList()->GetHead(); node && !size; node = node->m_Next) {
        if (node->m_Item->GetFileCount() != 3)
            continue;
        size = node->m_Item->GetFileSize();
        for (auto* file = node->m_Item->GetFileList()->GetHead(); file; file = file->m_Next) {
            if (!file->m_Item->GetSelected())
                continue;
            char path[4096] = {};
            Report.GetPathHash()->BuildFullName(file->m_Item->GetPathId(), file->m_Item->GetName(), path, sizeof(path));
            std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
            out.seekp(10);
            out.put('X');
            break;
        }
    }
    ASSERT_NE(size, 0u);
    FakePrompt prompt;
    prompt.Answer = QMessageBox::Yes;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* preview = qobject_cast<TRV_DupPreviewDlg*>(modal)) {
            preview->ExecuteActions();
        } else if (auto* progress = qobject_cast<TRV_HbkProcessDlg*>(modal)) {
            if (progress->GetDialogState() != 11)
                progress->accept();
        }
    });
    window.show();
    window.PreviewActions();
    ASSERT_EQ(Report.GetSetCount(), 1u);
    const TRV_DupSet* left = Report.GetSetList()->GetHead()->m_Item;
    EXPECT_EQ(left->GetFileCount(), 2u);
    EXPECT_EQ(Report.GetDupFiles(), 1u);
    EXPECT_EQ(Report.GetDupSpace(), size);
    char space[64] = {};
    TRV_FormatSize(size, space, sizeof(space));
    EXPECT_EQ(window.GetDupLabel()->text().toStdString(), std::string("Duplicates: 1 File, ") + space);
}

// "Delete All Duplicate Files" marks every set, also when rows are selected.
TEST_F(DupWindowFixture, DeleteAllMarksEverySetWhateverIsSelected)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() == 5; }));
    window.GetView()->selectionModel()->select(window.GetModel()->index(1, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    window.DeleteDuplicates();
    EXPECT_EQ(Report.GetSelectedFiles(), 7u);
    for (auto* node = Report.GetSetList()->GetHead(); node; node = node->m_Next)
        EXPECT_EQ(node->m_Item->GetActionType(), 2);
}

TEST_F(DupWindowFixture, NothingSelectedIsSaidAndNothingRuns)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    FakePrompt prompt;
    window.PreviewActions();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "No duplicate files selected.");
    EXPECT_EQ(Report.GetSetCount(), 5u);
}

// 50,000 sets of two files: the window is up and showing rows at once,
// and scrolling to the end fetches the rest of the displayed sets.
TEST(TRV_HbkDupDlgLarge, HundredThousandFileReportOpensAndScrolls)
{
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_DupReport built(&config, &user, nullptr);
    built.SetCommandName("Large Duplicates");
    uint32_t dir = built.GetPathHash()->GetPathId("/srv/large");
    uint64_t space = 0;
    for (int i = 0; i < 50000; ++i) {
        TRV_DupSet* set = nullptr;
        ASSERT_EQ(built.AddSet(&set), 1);
        set->SetFileSize(1000 + static_cast<uint64_t>(i));
        set->SetDiskSpace(2000 + 2 * static_cast<uint64_t>(i));
        space += 1000 + static_cast<uint64_t>(i);
        for (int k = 0; k < 2; ++k) {
            TRV_DupFile* file = nullptr;
            ASSERT_EQ(set->AddFile(TRV_NO_ID, &file), 1);
            file->SetName(("file" + std::to_string(i) + (k ? "-copy" : "") + ".bin").c_str());
            file->SetPathId(dir);
            file->SetFileSize(1000 + static_cast<uint64_t>(i));
        }
    }
    built.SetDupSets(50000);
    built.SetDupFiles(50000);
    built.SetDupSpace(space);
    built.SetMaxDisplaySet(100000);
    TempDir temp;
    uint32_t error = 0;
    ASSERT_EQ(built.Save((temp / "large.qrp").c_str(), nullptr, nullptr, &error), 1);

    QElapsedTimer clock;
    clock.start();
    TRV_DupReport report(&config, &user, nullptr);
    ASSERT_EQ(report.Load((temp / "large.qrp").c_str(), 1, nullptr, &error), 1);
    qint64 loaded = clock.elapsed();
    TRV_HbkDupDlg window(nullptr, &config, &user, nullptr, nullptr, &report, 0);
    window.UpdateDialog();
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->rowCount() > 0; }));
    qint64 firstRows = clock.elapsed();
    // The sets keep arriving while the list scrolls; scrolling to the end
    // fetches what has arrived.
    ASSERT_TRUE(WaitUntil([&] { return window.GetModel()->GetSets().size() >= 10000u; }));
    qint64 allQueued = clock.elapsed();
    // Listed lazily: what arrived is fetched as the list scrolls, a batch
    // at a time, not all at once. (How long the steps take is printed for
    // the reader; speed is the benchmarks' question.)
    EXPECT_LT(window.GetModel()->GetFetchedRows(), 10000);
    QElapsedTimer scrolling;
    scrolling.start();
    qint64 longestStep = 0;
    int steps = 0;
    while (window.GetModel()->GetFetchedRows() < 10000) {
        QElapsedTimer step;
        step.start();
        window.GetView()->scrollToBottom();
        QApplication::processEvents();
        longestStep = std::max(longestStep, step.elapsed());
        ASSERT_LT(++steps, 10000) << window.GetModel()->GetFetchedRows() << " rows fetched";
    }
    std::printf("[ figures  ] 100,000-file duplicates report: loaded in %.2f s, first rows in %.2f s, 10,000 "
                "sets listed in %.2f s; scrolling to the end took %.2f s, longest step %lld ms\n",
                loaded / 1000.0, firstRows / 1000.0, allQueued / 1000.0, scrolling.elapsed() / 1000.0,
                static_cast<long long>(longestStep));
    EXPECT_TRUE(window.GetDupLabel()->text().startsWith("Duplicates: 50000 Files, "));
}

}  // namespace

namespace {

// The Charts menu: a pie chart per extension and a bar chart per year, each
// with the space and the count chart of the duplicate files.
TEST_F(DupWindowFixture, ChartsOfTheDuplicateFiles)
{
    TRV_HbkDupDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
    window.UpdateDialog();
    QMenu* menu = window.GetButton("Charts")->menu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries.push_back(action->text().toStdString());
    }
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_EQ(entries[0], "Duplicate Files Per Category ...");
    EXPECT_EQ(entries[1], "Duplicate Files Per Extension ...");
    struct Case {
        uint32_t Mode;
        const char* Shot;
    } cases[] = {{0, "dup_charts_pie"}, {19, "dup_charts_bars"}};
    for (const Case& c : cases) {
        std::string title;
        ModalDriver driver([&](QWidget* modal) {
            if (modal->inherits("TRV_ChartDlgBase")) {
                title = modal->windowTitle().toStdString();
                TakeScreenshot(modal, c.Shot);
                static_cast<QDialog*>(modal)->accept();
            }
        });
        EXPECT_EQ(window.GetPanel()->ShowCharts(c.Mode), 1) << c.Mode;
        EXPECT_FALSE(title.empty()) << c.Mode;
    }
}

}  // namespace

namespace {

// A heading click sorts every set, not only the rows fetched so far: the
// largest set comes first although it arrived after the first batch.
TEST(TRV_DupSetModelSort, SortsAllSetsByValueNotOnlyTheFetchedRows)
{
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_DupReport report(&config, &user, nullptr);
    const uint32_t dir = report.GetPathHash()->GetPathId("/srv/sort");
    std::vector<TRV_DupSet*> sets;
    const int count = TRV_DupSetModel::kFetchBatch * 2 + 7;
    for (int i = 0; i < count; ++i) {
        TRV_DupSet* set = nullptr;
        ASSERT_EQ(report.AddSet(&set), 1);
        // Sizes whose text order is not their value order (9.00 KB > 10.00 KB as text).
        set->SetFileSize(static_cast<uint64_t>(9 + i % 3) * 1024);
        set->SetDiskSpace(100 + static_cast<uint64_t>(i));
        TRV_DupFile* file = nullptr;
        ASSERT_EQ(set->AddFile(TRV_NO_ID, &file), 1);
        file->SetName(("f" + std::to_string(i)).c_str());
        file->SetPathId(dir);
        sets.push_back(set);
    }
    TRV_DupSetModel model(nullptr, &report);
    QTreeView view;
    TRV_RowSort::EnableOn(&view);
    view.setModel(&model);
    model.AppendSets(sets);
    ASSERT_EQ(model.GetFetchedRows(), TRV_DupSetModel::kFetchBatch);

    view.header()->setSortIndicator(6, Qt::DescendingOrder);
    EXPECT_EQ(model.GetSet(0), sets.back());
    EXPECT_EQ(model.GetFetchedRows(), TRV_DupSetModel::kFetchBatch);

    view.header()->setSortIndicator(5, Qt::AscendingOrder);
    EXPECT_EQ(model.index(0, 5).data().toString(), "9.00 KB");
    EXPECT_EQ(model.GetSet(count - 1)->GetFileSize(), 11u * 1024);
    // Within equal sizes the disk space order stays (a stable sort).
    EXPECT_GT(model.GetSet(0)->GetDiskSpace(), model.GetSet(1)->GetDiskSpace());

    // End fetches the rest: one press reaches the last set.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    TRV_DupView endView(nullptr, nullptr);
    endView.setModel(&model);
    endView.show();
    QApplication::processEvents();
    QApplication::sendEvent(&endView, &end);
    EXPECT_EQ(model.GetFetchedRows(), count);
    EXPECT_EQ(endView.currentIndex().row(), count - 1);

    // Sets arriving later join in the chosen order.
    TRV_DupSet* late = nullptr;
    ASSERT_EQ(report.AddSet(&late), 1);
    late->SetFileSize(1);
    model.AppendSets({late});
    EXPECT_EQ(model.GetSet(0), late);
}

}  // namespace
