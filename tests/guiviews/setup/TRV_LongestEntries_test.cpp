// The closed combo boxes of fixed-size dialogs show every entry whole in
// this system's font (the given sizes are for another), and an options
// dialog lists every page without a scroll bar: one row per dialog and the
// longest entry of the box that holds it.
#include <QComboBox>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/TRV_ChartDlg.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "opdialogs/TRV_OptionsDlg.h"
#include "opdialogs/TRV_SyncOptionsDlg.h"
#include "reportdocs/TRV_ChartData.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "setup/TRV_SsyncDlg.h"
#include "setup/TRV_ZipOptionsDlg.h"

namespace {

// Builds several dialogs one after another, shows each, and checks that none of the entries in one
// chosen combo box is cut off when the box is closed. A table row supplies a function that makes
// the dialog and the entry that identifies the box; BoxHolding finds that box and brings its page
// up before the dialog is shown and measured. The fixture owns the configuration and the
// operations the dialogs point to, so they outlive every dialog. Dialogs derived from
// TRV_OptionsDlg also have their page list checked.
struct LongestEntriesFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_ZipOperation Zip{nullptr};
    TRV_SsyncOperation Ssync{nullptr};
    TRV_SyncOperation Sync{nullptr};

    std::unique_ptr<QWidget> ChartDialog()
    {
        auto dialog = std::make_unique<TRV_ChartDlg>(nullptr, nullptr, nullptr);
        for (const char* name : {"Duplicate Disk Space Per File Extension", "Number of Duplicates Per File Extension"}) {
            // Each chart is named, given a value and calculated before it is added, and the dialog
            // is filled only after both are in, so its box lists both names.
            auto* chart = new TRV_ChartData();
            chart->SetName(name);
            chart->AddValue("dat", 100, 0);
            chart->CalcChartData(TRV_CHART_ALL_VALUES, 1);
            dialog->AddChart(name, chart);
        }
        dialog->FillDialog();
        return dialog;
    }
};

// The combo box of the dialog that holds the entry, its page brought up.
QComboBox* BoxHolding(QWidget* dialog, const QString& entry)
{
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        if (box->findText(entry) < 0)
            continue;
        // Goes up from the box to the dialog and selects the page at each stack on the way, so
        // nested stacks work too. A box on a page that is not current would stay invisible, and
        // the test's wait for it would run out.
        for (QWidget* page = box; page && page != dialog; page = page->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
                stack->setCurrentWidget(page);
        }
        return box;
    }
    return nullptr;
}

}  // namespace

TEST_F(LongestEntriesFixture, ShowWholeInTheClosedBoxes)
{
    const struct {
        const char* Dialog;
        // A function rather than a finished dialog: each one is built when its row is reached and
        // destroyed at the end of that pass, so just one is open at a time.
        std::function<std::unique_ptr<QWidget>()> Make;
        const char* Longest;
    } rows[] = {
        {"compression options",
         [&]() -> std::unique_ptr<QWidget> {
             auto d = std::make_unique<TRV_ZipOptionsDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                          &Zip, "Ok", nullptr, 14);
             d->FillDialog(&Zip);
             return d;
         },
         "Move Files To Compressed Archive"},
        {"secure sync",
         [&]() -> std::unique_ptr<QWidget> {
             auto d = std::make_unique<TRV_SsyncDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Ssync,
                                                     63, "Save", nullptr);
             d->FillDialog(&Ssync);
             return d;
         },
         "Accumulate and Update Files in Destination"},
        {"sync options",
         [&]() -> std::unique_ptr<QWidget> {
             auto d = std::make_unique<TRV_SyncOptionsDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                           &Sync, 63);
             d->FillDialog(&Sync);
             return d;
         },
         "Compress & Accumulate Files in Destination"},
        {"chart", [&] { return ChartDialog(); }, "Number of Duplicates Per File Extension"},
        {"chart kind", [&] { return ChartDialog(); }, "Bars Chart"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Dialog);
        std::unique_ptr<QWidget> dialog = row.Make();
        // A renamed entry gives a null box here, and the ASSERT stops the test instead of
        // measuring another box.
        QComboBox* box = BoxHolding(dialog.get(), row.Longest);
        ASSERT_NE(box, nullptr);
        dialog->show();
        ASSERT_TRUE(WaitUntil([&] { return box->isVisible(); }));
        // Handles the layout events still pending after the show, so that the widths measured next
        // are final.
        QApplication::processEvents();
        // Comparing with an empty list, rather than checking a count, prints the cut entries when
        // it fails.
        EXPECT_EQ(CutComboEntries(box), std::vector<std::string>{});
        // The page list of an options dialog ends within its frame.
        if (auto* options = dynamic_cast<TRV_OptionsDlg*>(dialog.get())) {
            QTreeWidget* list = options->GetTabList();
            EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            // For an empty list the index is -1 and topLevelItem returns null, which the ASSERT
            // catches.
            QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
            ASSERT_NE(last, nullptr);
            // visualItemRect is in viewport coordinates, so the bottom of the last row can be
            // compared directly with the viewport's height.
            EXPECT_LE(list->visualItemRect(last).bottom(), list->viewport()->height());
        }
    }
}
