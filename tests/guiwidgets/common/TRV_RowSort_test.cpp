// Sorting the lists by a click on a column heading: sizes, counts and shares
// shown as text order by value, other text case-insensitively, and a list
// widget sorts its rows that way on a heading click.
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/TRV_RowSort.h"
#include "common/TRV_SortTreeItem.h"
#include "guiwidgets/GuiTest.h"

namespace {

struct OrderCase {
    const char* Smaller;
    const char* Larger;
};

TEST(TRV_RowSort, ShownTextsOrderByTheirValue)
{
    const OrderCase cases[] = {
        {"900 Bytes", "1.00 KB"},     {"1023.99 KB", "1.50 MB"}, {"2.00 GB", "1.00 TB"},
        {"1 Byte", "2 Bytes"},        {"9", "10"},               {"999", "1,000"},
        {"2.50 %", "10.00 %"},        {"-3", "2"},               {"alpha", "Beta"},
        {"file10.txt", "file9.txt"},  {"12", "abc"},             {"", "a"},
    };
    for (const OrderCase& test : cases) {
        const QVariant smaller = TRV_RowSort::TextKey(test.Smaller);
        const QVariant larger = TRV_RowSort::TextKey(test.Larger);
        EXPECT_LT(TRV_RowSort::Compare(smaller, larger), 0) << test.Smaller << " < " << test.Larger;
        EXPECT_GT(TRV_RowSort::Compare(larger, smaller), 0) << test.Larger << " > " << test.Smaller;
    }
    // A comma that groups no thousands leaves the text a text.
    EXPECT_EQ(TRV_RowSort::TextKey("1,5").typeId(), QMetaType::QString);
    // Byte counts beyond a double's precision still order.
    EXPECT_LT(TRV_RowSort::Compare(QVariant(qulonglong(9007199254740993ULL)), QVariant(qulonglong(9007199254740994ULL))),
              0);
}

TEST(TRV_RowSort, SortKeepsTheOrderOfEqualKeysAndSaysWhereRowsWent)
{
    std::vector<std::pair<int, char>> rows = {{3, 'a'}, {1, 'b'}, {3, 'c'}, {2, 'd'}};
    const std::vector<int> moved =
        TRV_RowSort::Sort(rows, Qt::DescendingOrder, [](const std::pair<int, char>& row) { return row.first; });
    std::string order;
    for (const auto& row : rows)
        order += row.second;
    EXPECT_EQ(order, "acdb");
    EXPECT_EQ(moved, (std::vector<int>{0, 3, 1, 2}));
}

TEST(TRV_SortTreeItem, HeadingClickSortsSizesByValueAndKeysFirst)
{
    QTreeWidget view;
    view.setColumnCount(3);
    const char* const sizes[] = {"1.50 MB", "900 Bytes", "12.00 KB", "2.00 GB"};
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < 4; ++i) {
        auto* item = new TRV_SortTreeItem(QStringList{QString::number(i), sizes[i], QString("d%1").arg(i)});
        // Dates kept under the sort role: the shown text is not in order.
        item->setData(2, TRV_RowSort::kSortRole, 10 - i);
        items.append(item);
    }
    TRV_RowSort::EnableOn(&view);
    TRV_RowSort::AddItems(&view, items);
    // Until a heading is clicked the rows stay in the order they came.
    EXPECT_EQ(view.topLevelItem(0)->text(1), "1.50 MB");
    EXPECT_TRUE(view.header()->isSortIndicatorShown());

    view.header()->setSortIndicator(1, Qt::AscendingOrder);
    QStringList order;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        order << view.topLevelItem(i)->text(1);
    EXPECT_EQ(order, (QStringList{"900 Bytes", "12.00 KB", "1.50 MB", "2.00 GB"}));

    view.header()->setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(view.topLevelItem(0)->text(2), "d3");
    // Rows added later join in the order chosen.
    TRV_RowSort::AddItems(&view, {new TRV_SortTreeItem(QStringList{"4", "1 Byte", "d4"})});
    EXPECT_EQ(view.topLevelItem(0)->text(2), "d3");
    view.header()->setSortIndicator(1, Qt::AscendingOrder);
    EXPECT_EQ(view.topLevelItem(0)->text(1), "1 Byte");
}

}  // namespace
