// The top-files menu and its rules, and the top directories and top files
// windows over a report the utility made: rows largest first, headings,
// shares, the clipboard lines and the report files.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filetools/TRV_FilePropDlg.h"
#include "guiwidgets/GuiTest.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleTime.h"
#include "guiviews/size/SizeReportFixture.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_HbkTopFiles.h"
#include "size/TRV_SizeDirsDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "controls/TRV_ToolButton.h"
#include "status/TRV_StatusLabel.h"

namespace {

using space_test::ReadFile;
using space_test::SizeText;

// Runs the handler on the next modal dialog of the type once it shows.
template <class T>
void OnModal(std::function<void(T*)> handler)
{
    // The call that opens the dialog blocks in an event loop of its own, so the handler has to be
    // armed beforehand and run from a timer inside that loop. The timer has no parent and frees
    // itself once it has found its dialog.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handler] {
        // With no modal widget, one of another type or one not yet visible, this tick does nothing
        // and the next one, 20 ms later, looks again.
        T* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The timer stops before the handler runs, because a handler may spin the event loop
        // itself with WaitUntil and would otherwise be entered a second time. It is deleted later,
        // as it is still emitting its signal here.
        timer->stop();
        timer->deleteLater();
        handler(dialog);
    });
    timer->start(20);
}

struct TopFixture : space_test::SizeReportFixture {
    template <class Window>
    static void WaitDone(Window& window)
    {
        // ASSERT_TRUE needs a void function, and a failure returns from this helper, not from the
        // test that called it.
        ASSERT_TRUE(WaitUntil([&] { return !window.IsUpdating(); }));
    }
    static std::vector<std::string> Column(QTreeWidget* view, int column)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            texts.push_back(view->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
};

}  // namespace

TEST(TopFilesMenu, EntriesAndRulesOfEachMode)
{
    QMenu menu;
    ASSERT_EQ(TRV_HbkInitTopFilesMenu(&menu), 1);
    std::vector<unsigned long> modes;
    int separators = 0;
    // The mode of each entry is read from its action data. Separators are counted apart, so they
    // add no number to the list of modes.
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            ++separators;
        else
            modes.push_back(action->data().toULongLong());
    }
    EXPECT_EQ(separators, 3);
    // The order is part of the check and is not numeric: modes 9 to 13 stand before 2 to 8.
    EXPECT_EQ(modes, (std::vector<unsigned long>{0, 1, 9, 10, 11, 12, 13, 2, 3, 4, 5, 6, 7, 8}));

    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    struct Case {
        unsigned long Mode;
        int Result;
        uint32_t Rules;
        uint32_t Logic;
    } cases[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 1, 2, 0}, {3, 1, 2, 0}, {5, 1, 2, 0},
                 {6, 1, 1, 1}, {9, 1, 1, 1}, {13, 1, 1, 1}, {14, 0, 0, 1}};
    for (const Case& c : cases) {
        TRV_SearchRuleList rules;
        // The logic starts at 1, so a 0 afterwards proves that the call changed it. Mode 2 adds
        // two rules and turns the logic to 0, mode 6 adds one and ends at 1, and modes 0, 1 and 14
        // return 0 with the list still empty.
        rules.SetRuleLogic(1);
        EXPECT_EQ(TRV_HbkInitTopFilesRules(&user, &rules, c.Mode), c.Result) << c.Mode;
        EXPECT_EQ(rules.GetRuleCount(), c.Rules) << c.Mode;
        EXPECT_EQ(rules.GetRuleLogic(), c.Logic) << c.Mode;
    }
}

TEST_F(TopFixture, TopDirectoriesLargestFirst)
{
    TRV_SizeDirsDlg window(nullptr, &Config, &User, &Params);
    ASSERT_EQ(window.Init(&Report, nullptr), 1);
    // Init returns before the rows are complete, so nothing may be read from the view until the
    // update has ended.
    WaitDone(window);
    QTreeWidget* view = window.GetView();
    ASSERT_GE(view->topLevelItemCount(), 3);
    // Row 0 holds 49452 bytes and alpha, with 32100 bytes in 3 files, comes second, which shows
    // the descending order.
    EXPECT_EQ(view->topLevelItem(0)->text(4).toStdString(), SizeText(49452));
    EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), Root + "/alpha");
    EXPECT_EQ(view->topLevelItem(1)->text(3).toStdString(), "3");
    EXPECT_TRUE(window.GetExportButton()->isEnabled());
    EXPECT_EQ(std::string(window.GetStatusLabel()->GetStatusText()).rfind("Top ", 0), 0u);

    FakePrompt prompt;
    // Nothing is selected yet, so the copy ends in a message, which FakePrompt records for the
    // check below.
    window.CopyToClipboard();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select one or more directories to copy to the clipboard.");
    view->setCurrentItem(view->topLevelItem(1));
    window.CopyToClipboard();
    // The prefix after the root is 15 characters: "/alpha" is 6, the three tabs 3, "3" is 1 and
    // "32100" is 5. The clipboard carries the plain byte count where the view shows a formatted
    // size, and the rest of the line is left unchecked.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString().substr(0, Root.size() + 15),
              Root + "/alpha\t3\t32100\t");

    prompt.FileName = QString::fromStdString(Dir.Path() + "/dirs.csv");
    window.SaveReportCsv();
    EXPECT_NE(ReadFile(Dir.Path() + "/dirs.csv").find(Root + "/alpha"), std::string::npos);
    EXPECT_EQ(prompt.Messages.back().Text, "Operation Successfully Completed");
}

TEST_F(TopFixture, TopFilesOfTheWholeReportAndOfAKind)
{
    TRV_SizeFilesDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr);
    ASSERT_EQ(window.Init(&Report, nullptr, 0, nullptr), 1);
    WaitDone(window);
    // The null rule list lets all six files in, from the root and its subdirectories alike, and
    // the full paths are compared in order of size.
    EXPECT_EQ(Column(window.GetView(), 1),
              (std::vector<std::string>{Root + "/alpha/three.bin", Root + "/top.txt", Root + "/beta/gamma/four.bin",
                                        Root + "/alpha/two.bin", Root + "/alpha/one.bin",
                                        Root + "/beta/gamma/five.bin"}));
    EXPECT_EQ(std::string(window.GetStatusLabel()->GetStatusText()), "Top 6 Files by File Size");

    // Images: none in the tree.
    TRV_SearchRuleList rules;
    ASSERT_EQ(TRV_HbkInitTopFilesRules(&User, &rules, 9), 1);
    TRV_SizeFilesDlg images(nullptr, &Config, &User, &Params, nullptr, "Images, Graphics and Picture Files");
    // The rules of mode 9 are the only filter here: the same report gave six rows above and gives
    // none now. The heading then changes to its own text instead of counting zero files.
    ASSERT_EQ(images.Init(&Report, nullptr, 0, &rules), 1);
    WaitDone(images);
    EXPECT_EQ(images.GetView()->topLevelItemCount(), 0);
    EXPECT_EQ(std::string(images.GetStatusLabel()->GetStatusText()), "No Top Files To Display");
    FakePrompt prompt;
    images.SaveReportText();
    EXPECT_EQ(prompt.Messages.back().Text, "No data to save report file.");
}

TEST_F(TopFixture, TheDiskSpaceWindowOpensThemFromItsMenu)
{
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    QMenu* menu = window.GetTopFilesButton()->menu();
    ASSERT_NE(menu, nullptr);
    std::string heading;
    // The handler must be armed before the trigger, which returns only after accept has closed the
    // dialog. That also keeps the captured heading valid while the handler runs.
    OnModal<TRV_SizeFilesDlg>([&](TRV_SizeFilesDlg* dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dialog->IsUpdating(); }));
        heading = dialog->GetStatusLabel()->GetStatusText();
        TakeScreenshot(dialog, "top_files_window");
        dialog->accept();
    });
    // Index 2 is the entry for all files, since the separator after the directories entry takes
    // index 1.
    menu->actions()[2]->trigger();
    EXPECT_EQ(heading, "Top 6 Files by File Size");
    OnModal<TRV_SizeDirsDlg>([&](TRV_SizeDirsDlg* dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dialog->IsUpdating(); }));
        heading = dialog->GetStatusLabel()->GetStatusText();
        TakeScreenshot(dialog, "top_directories_window");
        dialog->accept();
    });
    menu->actions()[0]->trigger();
    EXPECT_EQ(heading.rfind("Top ", 0), 0u) << heading;
}

// Properties of several selected files show the selection form ("3 Files
// Selected"); of one, that file's own pages.
TEST_F(TopFixture, PropertiesOfASelectionShowTheSelectionForm)
{
    TRV_SizeFilesDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr);
    ASSERT_EQ(window.Init(&Report, nullptr, 0, nullptr), 1);
    WaitDone(window);
    QTreeWidget* view = window.GetView();
    ASSERT_GE(view->topLevelItemCount(), 3);
    for (int selected : {3, 1}) {
        SCOPED_TRACE(selected);
        // The second pass would otherwise keep the three rows of the first one selected and still
        // count 3 files.
        view->clearSelection();
        view->setCurrentItem(view->topLevelItem(0));
        for (int i = 0; i < selected; ++i)
            view->topLevelItem(i)->setSelected(true);
        std::string shown;
        {
            // The driver answers the properties dialog while FileProperties blocks. It reads the
            // text before reject, as the dialog may be gone after the call, and its scope ends
            // before the result is compared.
            ModalDriver driver([&](QWidget* modal) {
                if (auto* dialog = dynamic_cast<TRV_FilePropDlg*>(modal)) {
                    shown = dialog->GetSelectString();
                    if (selected == 3)
                        TakeScreenshot(dialog, "top-files-selection-properties");
                    dialog->reject();
                }
            });
            window.FileProperties();
        }
        EXPECT_EQ(shown, selected == 3 ? "3 Files Selected" : "1 File Selected");
    }
}
