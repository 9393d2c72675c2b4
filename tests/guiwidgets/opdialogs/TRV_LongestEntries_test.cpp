// The closed combo boxes and row labels of fixed-size dialogs show their
// texts whole in this system's font (the given sizes are for another), and
// an options dialog lists every page without a scroll bar: one row per
// dialog and the longest entry of the box that holds it (or a label's text).
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/TRV_ChartDlg.h"
#include "filetools/TRV_BinSearchDlg.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "network/TRV_NetEnumModeDlg.h"
#include "network/TRV_NetEnumSharesDlg.h"
#include "opdialogs/dup/TRV_DupActionDlg.h"
#include "opdialogs/TRV_OptionsDlg.h"
#include "opdialogs/sync/TRV_SyncOptionsDlg.h"
#include "reportdocs/TRV_ChartData.h"
#include "settings/actions/TRV_DupAction.h"
#include "settings/TRV_SsyncOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/integrity/TRV_HashDlg.h"
#include "opdialogs/rts/TRV_SsyncDlg.h"
#include "opdialogs/zip/TRV_ZipOptionsDlg.h"

namespace {

struct LongestEntriesFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_ZipOperation Zip{nullptr};
    TRV_SsyncOperation Ssync{nullptr};
    TRV_SyncOperation Sync{nullptr};
    TRV_DupAction DupAction{nullptr};

    std::unique_ptr<QWidget> ChartDialog()
    {
        auto dialog = std::make_unique<TRV_ChartDlg>(nullptr, nullptr, nullptr);
        for (const char* name : {"Duplicate Disk Space Per File Extension", "Number of Duplicates Per File Extension"}) {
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
        {"chart kind", [&] { return ChartDialog(); }, "Bar Chart"},
        {"duplicate action",
         [&]() -> std::unique_ptr<QWidget> {
             return std::make_unique<TRV_DupActionDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                       &DupAction);
         },
         "Compress and Move To Directory"},
        {"signature type",
         [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_HashDlg>(nullptr, &Configs.User); },
         "BLAKE2-B Signature"},
        {"binary search", [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_BinSearchDlg>(nullptr); },
         "Text String (ABCD1234)"},
        {"network scan mode",
         [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_NetEnumModeDlg>(nullptr); },
         "Search Administrative and Regular Shares"},
        {"network scan mode label",
         [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_NetEnumModeDlg>(nullptr); },
         "Shares Search Mode:"},
        {"network shares",
         [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_NetEnumSharesDlg>(nullptr, "Shares"); },
         "Show Administrative and Regular Shares"},
        {"network shares label",
         [&]() -> std::unique_ptr<QWidget> { return std::make_unique<TRV_NetEnumSharesDlg>(nullptr, "Shares"); },
         "Host Names or IP Addresses:"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Dialog);
        std::unique_ptr<QWidget> dialog = row.Make();
        QComboBox* box = BoxHolding(dialog.get(), row.Longest);
        QLabel* label = nullptr;
        for (QLabel* candidate : dialog->findChildren<QLabel*>())
            label = candidate->text() == row.Longest ? candidate : label;
        QWidget* shown = box ? static_cast<QWidget*>(box) : label;
        ASSERT_NE(shown, nullptr);
        dialog->show();
        ASSERT_TRUE(WaitUntil([&] { return shown->isVisible(); }));
        QApplication::processEvents();
        if (box)
            EXPECT_EQ(CutComboEntries(box), std::vector<std::string>{});
        else
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        // The page list of an options dialog ends within its frame.
        if (auto* options = dynamic_cast<TRV_OptionsDlg*>(dialog.get())) {
            QTreeWidget* list = options->GetTabList();
            EXPECT_FALSE(list->verticalScrollBar()->isVisible());
            QTreeWidgetItem* last = list->topLevelItem(list->topLevelItemCount() - 1);
            ASSERT_NE(last, nullptr);
            EXPECT_LE(list->visualItemRect(last).bottom(), list->viewport()->height());
        }
    }
}
