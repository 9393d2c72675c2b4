// The category list models over a classifier's categories: rows by file
// count, the five columns, icons by mode, the share bar, lookups by
// category and the reset a rebuild announces.
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "catmodels/TRV_MonClsModel.h"
#include "catmodels/TRV_SearchClsModel.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitor/TRV_MonClassifier.h"
#include "search/TRV_SearchClassifier.h"

namespace {

// Keeps a record together with the string its Name points into, so the text lives as long as the
// record.
struct Category {
    std::string Name;
    uint32_t Files;
    uint64_t Space;
    uint32_t Value = 0;
    tagTRV_CLS_CATEGORY Record {};
};

// QIcon has no comparison by content, so both icons are drawn at 16 x 16 and their pixels
// compared.
bool SameIcon(const QVariant& value, const char* path)
{
    return value.value<QIcon>().pixmap(16, 16).toImage() == QIcon(path).pixmap(16, 16).toImage();
}

}  // namespace

TEST(GuiCategoryModels, RowsByFileCountColumnsAndLookups)
{
    TRV_HbkConfig config(1);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser user(&config, &params);
    TRV_SearchClassifier classifier(&config, &user, &params, nullptr);
    TRV_SearchClsModel model(nullptr, nullptr, &classifier);
    // An empty classifier is no failure: the update returns 1 and leaves the model without rows.
    EXPECT_EQ(model.UpdateCategories(), 1);
    EXPECT_EQ(model.rowCount(), 0);

    std::vector<Category> categories = {{"Text Files", 2, 2048}, {"Pictures", 5, 10 << 20}, {"Other", 1, 10}};
    // The loop takes references because the table is given the address of the record inside the
    // vector. The vector must not grow or move afterwards, or those addresses and the Name
    // pointers would dangle.
    for (Category& c : categories) {
        c.Record.Name = c.Name.data();
        c.Record.Files = c.Files;
        c.Record.Space = c.Space;
        ASSERT_EQ(classifier.GetCatHash()->AddItem(&c.Record, c.Record.Name), 1);
    }
    int resets = 0;
    // Connected after the first update, so the count covers just the rebuild below: one update
    // announces one reset.
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    ASSERT_EQ(model.UpdateCategories(), 1);
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.GetCatCount(), 3ul);
    // Rows run from most files to fewest: added as 2, 5, 1, they come out as Pictures (5), Text
    // Files (2), Other (1).
    EXPECT_EQ(model.data(model.index(0, 1)).toString().toStdString(), "Pictures");
    EXPECT_EQ(model.data(model.index(0, 3)).toString().toStdString(), "5");
    EXPECT_EQ(model.data(model.index(2, 1)).toString().toStdString(), "Other");
    EXPECT_FALSE(model.data(model.index(0, 2)).toString().isEmpty());
    EXPECT_FALSE(model.data(model.index(0, 1), Qt::ToolTipRole).isValid());
    // The extension mode without a factory shows the fallback icon.
    EXPECT_TRUE(SameIcon(model.data(model.index(0, 0), Qt::DecorationRole), ":/images/profiles_16px.png"));
    // The last column hands its bar to the view as a decoration pixmap, not as text.
    QPixmap bar = model.data(model.index(0, 4), Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(bar.size(), QSize(120, 14));

    // The captions do not depend on the orientation, and the icon column 0 has none.
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        EXPECT_EQ(model.headerData(1, orientation, Qt::DisplayRole).toString().toStdString(), "Category");
        EXPECT_EQ(model.headerData(4, orientation, Qt::ToolTipRole).toString().toStdString(), "Files (%)");
        EXPECT_FALSE(model.headerData(0, orientation).isValid());
    }
    // The lookup goes by the record's address: the first one added, with 2 files, sits at row 1
    // behind Pictures. A record the model does not hold gives an invalid index.
    EXPECT_EQ(model.index(&categories[0].Record).row(), 1);
    tagTRV_CLS_CATEGORY stranger {};
    EXPECT_FALSE(model.index(&stranger).isValid());
    EXPECT_FALSE(model.index(3, 0).isValid());
    EXPECT_FALSE(model.parent(model.index(0, 0)).isValid());
    // The list is flat, so a valid row must report no children; otherwise a tree view could try to
    // expand it.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
}

TEST(GuiCategoryModels, IconsByModeAndKind)
{
    struct Case {
        uint32_t Mode;
        uint32_t Kind;
        const char* Monitor;
        const char* Search;
    };
    // Both models get the same mode and may answer differently. Kind matters just for the
    // monitor's mode 14, where 0, 1, 2 and 4 give four icons, while the search model shows the ask
    // icon for each of them. Mode 99, known to neither, falls back to that same icon.
    const Case cases[] = {
        {0, 0, ":/images/filter_all_16px.png", ":/images/profiles_16px.png"},
        {2, 0, ":/images/size_16px.png", ":/images/size_16px.png"},
        {5, 0, ":/images/ask_16px.png", ":/images/time_16px.png"},
        {14, 0, ":/images/ready_16px.png", ":/images/ask_16px.png"},
        {14, 1, ":/images/error_16px.png", ":/images/ask_16px.png"},
        {14, 2, ":/images/warning_16px.png", ":/images/ask_16px.png"},
        {14, 4, ":/images/led_orange_16px.png", ":/images/ask_16px.png"},
        {19, 0, ":/images/ask_16px.png", ":/images/year_16px.png"},
        {23, 0, ":/images/time_16px.png", ":/images/ask_16px.png"},
        {36, 0, ":/images/ask_16px.png", ":/images/file_diff_16px.png"},
        {99, 0, ":/images/ask_16px.png", ":/images/ask_16px.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        // Compares the path texts; a plain comparison of the two pointers would test addresses.
        EXPECT_STREQ(TRV_MonClsModel::IconOf(c.Mode, c.Kind), c.Monitor);
        EXPECT_STREQ(TRV_SearchClsModel::IconOf(c.Mode, c.Kind), c.Search);
    }
}

TEST(GuiCategoryModels, ShareBarFillsItsPart)
{
    QImage empty = TRV_CategoryListModel::DrawShareBar(0).toImage();
    QImage half = TRV_CategoryListModel::DrawShareBar(0.5).toImage();
    // Inside the outline, left of the percentage text: filled only at a share.
    EXPECT_EQ(empty.pixelColor(10, 6), QColor("#fdfeff"));
    EXPECT_NE(half.pixelColor(10, 6), QColor("#fdfeff"));
    // Half of the 120 pixels ends near x = 60, so x = 10 is filled while x = 110 keeps the
    // background.
    EXPECT_EQ(half.pixelColor(110, 6), QColor("#fdfeff"));
}
