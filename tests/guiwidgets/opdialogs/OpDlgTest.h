// Helpers of the operation dialog tests: the page names of an options
// dialog, a page by name, the rows of a list and a hook on the next modal
// dialog.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiwidgets/GuiTest.h"
#include "opdialogs/TRV_OptionsDlg.h"
#include "opdialogs/TRV_OptionsTab.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"

inline std::vector<std::string> TabNames(const TRV_OptionsDlg& dialog)
{
    std::vector<std::string> names;
    for (int i = 0; i < dialog.GetTabList()->topLevelItemCount(); ++i)
        names.push_back(dialog.GetTabList()->topLevelItem(i)->text(1).toStdString());
    return names;
}

template <typename Page>
Page* PageOf(TRV_OptionsDlg& dialog, const char* name)
{
    TRV_OptionsTab* tab = nullptr;
    EXPECT_EQ(dialog.GetTab(name, &tab), 1) << name;
    return dynamic_cast<Page*>(tab);
}

// The column-1 texts of the list's rows.
inline std::vector<std::string> RowTexts(const QTreeWidget* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(1).toStdString());
    return rows;
}

// The column-1 texts of the checked rows.
inline std::vector<std::string> CheckedRows(const QTreeWidget* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows.push_back(list->topLevelItem(i)->text(1).toStdString());
    }
    return rows;
}

// Runs the next modal dialog of the type through the given steps, once it
// is the active modal window (polled every 10 ms, up to 5 s): several can
// wait at once for dialogs that open one over the other.
template <typename Dialog>
void OnNextDialog(std::function<void(Dialog*)> steps)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, steps] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*waited > 500) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no dialog came";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        steps(dialog);
    });
    timer->start(10);
}

// Appends an extension rule with its value (a rule without one cannot be
// copied with its list).
inline void AddExtensionRule(TRV_SearchRuleList* list, const char* extensions)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* rule = nullptr;
    ASSERT_EQ(list->AddRule(&factory, "EXTENSION", &rule), 1);
    auto* ext = static_cast<TRV_SearchRuleExt*>(rule);
    ext->SetExtData(extensions);
    ext->ParseExtensions();
}

// Shows each page of the dialog in turn and grabs it as <prefix>_<page>.
inline void TakePageScreenshots(TRV_OptionsDlg* dialog, const char* prefix)
{
    for (int i = 0; i < dialog->GetTabList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog->GetTabList()->topLevelItem(i);
        dialog->GetTabList()->setCurrentItem(row);
        row->setSelected(true);
        dialog->TabSelected(row, 1);
        TakeScreenshot(dialog, (std::string(prefix) + "_" + row->text(1).toStdString()).c_str());
    }
}
