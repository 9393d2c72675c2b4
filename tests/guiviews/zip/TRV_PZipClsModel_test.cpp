// The compression preview's category rows: order by saving (name breaks
// ties), the texts of each column, the icons by mode, the header.
#include <QIcon>

#include <gtest/gtest.h>

#include "zip/TRV_PZipClsModel.h"
#include "guiviews/zip/PZipTestSupport.h"
#include "icons/TRV_PixmapFactory.h"
#include "text/TRV_String.h"
#include "zip/TRV_PZipClassifier.h"

namespace {

// Offers made-up files to a preview report, puts them into categories with a classifier and reads
// the result back through the Qt model interface, as a view would. After each change of the
// classifier the tests call UpdateCategories before they look at the rows. The members hold
// pointers to those declared above them, so the order must stay as it is: the report setup first,
// the model last.
struct PZipModelFixture : ::testing::Test {
    PZipReportSetup Setup;
    TRV_PixmapFactory Pixmaps{&Setup.Product};
    TRV_PZipClassifier Classifier{&Setup.Product, &Setup.User, &Setup.Params, nullptr};
    TRV_PZipClsModel Model{nullptr, &Pixmaps, &Classifier};

    std::string Text(int row, int column) const
    {
        return Model.data(Model.index(row, column), Qt::DisplayRole).toString().toStdString();
    }
    // Classifies the report's files by the mode and then has the model take the categories over. A
    // failed ASSERT leaves only this helper, so the calling test still runs on with whatever rows
    // the model holds.
    void Classify(uint32_t mode)
    {
        Classifier.Init();
        ASSERT_TRUE(Classifier.DoClassify(&Setup.Report, mode, nullptr, 1));
        ASSERT_EQ(Model.UpdateCategories(), 1);
    }
};

}  // namespace

TEST_F(PZipModelFixture, RowsAreOrderedBySavingAndShowTheirSums)
{
    EXPECT_EQ(Model.rowCount(), 0);
    // With nothing classified yet an update still succeeds and leaves no rows.
    ASSERT_EQ(Model.UpdateCategories(), 1);
    EXPECT_EQ(Model.rowCount(), 0);

    // The TXT files save 9000 + 4000 = 13000 bytes, the log 1000 and the other two nothing, so
    // five files make four rows.
    Setup.Offer("/d/a.txt", 10000, 1000);
    Setup.Offer("/d/b.txt", 5000, 1000);
    Setup.Offer("/d/c.log", 2000, 1000);
    Setup.Offer("/d/e.bin", 3000, 3000);
    Setup.Offer("/d/f.dat", 4000, 4000);
    Classify(0);
    ASSERT_EQ(Model.rowCount(), 4);
    EXPECT_EQ(Model.columnCount(), 6);
    EXPECT_EQ(Text(0, 1), "TXT Files");
    EXPECT_EQ(Text(0, 2), "2 Files");
    EXPECT_EQ(Text(1, 1), "LOG Files");
    EXPECT_EQ(Text(1, 2), "1 File");
    // Equal savings (none) keep a fixed order: by name.
    EXPECT_EQ(Text(2, 1), "BIN Files");
    EXPECT_EQ(Text(3, 1), "DAT Files");
    char size[260] = {};
    // The TXT row sums its two files: 10000 + 5000 = 15000 in total, 1000 + 1000 = 2000
    // compressed, and the difference of 13000 saved.
    TRV_FormatSize(15000, size, sizeof(size));
    EXPECT_EQ(Text(0, 3), size);
    TRV_FormatSize(2000, size, sizeof(size));
    EXPECT_EQ(Text(0, 4), size);
    TRV_FormatSize(13000, size, sizeof(size));
    EXPECT_EQ(Text(0, 5), size);
    EXPECT_FALSE(Model.data(Model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(Model.data(Model.index(0, 1), Qt::DecorationRole).isValid());

    // Column 0 shows an icon and has no caption, so the captions start at section 1, which reads
    // headers[0].
    EXPECT_FALSE(Model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    const char* headers[] = {"Category", "Files", "Total Space", "Compressed", "Saved"};
    for (int section = 1; section <= 5; ++section) {
        EXPECT_EQ(Model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
                  headers[section - 1]);
        EXPECT_EQ(Model.headerData(section, Qt::Vertical, Qt::DisplayRole).toString().toStdString(),
                  headers[section - 1]);
    }
    EXPECT_FALSE(Model.headerData(6, Qt::Horizontal, Qt::DisplayRole).isValid());

    // A record the rows no longer hold has no index.
    const tagTRV_CLS_CATEGORY* first = Model.GetCategory(0);
    EXPECT_EQ(Model.IndexOf(first).row(), 0);
    Classifier.ClearAll();
    ASSERT_EQ(Model.UpdateCategories(), 1);
    EXPECT_EQ(Model.rowCount(), 0);
    EXPECT_FALSE(Model.IndexOf(first).isValid());
}

TEST_F(PZipModelFixture, IconsFollowTheMode)
{
    struct {
        uint32_t Mode;
        const char* Icon;
    } const cases[] = {{0, ":/images/profiles_16px.png"}, {1, ":/images/plugin_16px.png"},
                       {2, ":/images/size_16px.png"},     {3, ":/images/user_16px.png"},
                       {25, ":/images/user_16px.png"},    {5, ":/images/time_16px.png"},
                       {8, ":/images/date_16px.png"},     {13, ":/images/profile_16px.png"},
                       {16, ":/images/attr_16px.png"},    {17, ":/images/folder_16px.png"},
                       {19, ":/images/year_16px.png"},    {36, ":/images/ask_16px.png"}};
    for (const auto& c : cases)
        EXPECT_STREQ(TRV_PZipClsModel::ModeIconPath(c.Mode), c.Icon) << c.Mode;

    // Past the first hundred rows an extension category shows the mode icon.
    for (int i = 0; i < 102; ++i) {
        // The running number keeps every extension unique: i = 0 gives "a0", i = 27 gives "b27".
        // The savings run from 4900 to 5001 without a tie, so the last row, 101, is "a0".
        std::string path = "/d/f." + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i);
        Setup.Offer(path.c_str(), 5000u + static_cast<uint64_t>(i), 100);
    }
    Classify(0);
    ASSERT_EQ(Model.rowCount(), 102);
    const QIcon late = Model.data(Model.index(101, 0), Qt::DecorationRole).value<QIcon>();
    // QIcon has no equality operator, so both icons are drawn at the same size and the images
    // compared.
    EXPECT_EQ(late.pixmap(16, 16).toImage(), QIcon(":/images/profiles_16px.png").pixmap(16, 16).toImage());
}
