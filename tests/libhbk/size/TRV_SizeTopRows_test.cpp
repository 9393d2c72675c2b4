#include "size/TRV_SizeTopRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libhbk/SizeTestSupport.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"

namespace {

std::vector<std::string> Names(const std::vector<tagTRV_SIZE_LIST_ITEM*>& rows)
{
    std::vector<std::string> names;
    for (const tagTRV_SIZE_LIST_ITEM* item : rows)
        names.push_back(TRV_SizeTopRows::FullPath(item->SubTree));
    return names;
}

}  // namespace

// A report of /srv/share (5 files, 4156 bytes) and a file of /srv/other
// (1 file, 5 bytes): the inputs are the rows, in each sorting order, with
// their own totals; /srv above them is none.
TEST(TRV_SizeTopRows, SeveralInputsAreTheRowsInTheSortingOrder)
{
    SizeExportSetup setup;
    const TRV_SizeTopRows top(&setup.Report);
    ASSERT_TRUE(top.HasRows());
    const std::vector<std::string> largest = {"/srv/share", "/srv/other"};
    const std::vector<std::string> smallest = {"/srv/other", "/srv/share"};
    const struct {
        uint32_t Mode;
        std::vector<std::string> Rows;
    } cases[] = {{0, largest}, {1, largest}, {2, smallest}, {3, smallest}};
    for (const auto& c : cases)
        EXPECT_EQ(Names(top.GetRows(c.Mode, 0)), c.Rows) << c.Mode;
    EXPECT_EQ(top.GetInputPaths(), largest);
    EXPECT_EQ(top.GetTotalSpace(0), 4161u);
    EXPECT_EQ(top.GetTotalFiles(0), 6u);
    TRV_SizeTree* share = nullptr;
    TRV_SizeTree* srv = nullptr;
    ASSERT_EQ(setup.Report.GetDirectory("/srv/share", &share), 1);
    ASSERT_EQ(setup.Report.GetDirectory("/srv", &srv), 1);
    EXPECT_TRUE(top.IsRow(share));
    EXPECT_FALSE(top.IsRow(srv));

    // An input forgotten before it leaves the tree: the rest stay a list.
    TRV_SizeTopRows left(&setup.Report);
    left.Forget(share);
    EXPECT_TRUE(left.HasRows());
    EXPECT_EQ(Names(left.GetRows(0, 0)), std::vector<std::string>{"/srv/other"});
    EXPECT_EQ(left.GetTotalFiles(0), 1u);
}

// One input has no rows: the report opens as it always did.
TEST(TRV_SizeTopRows, OneInputHasNoRows)
{
    SizeExportSetup setup;
    setup.Report.GetInputs()->Clear();
    setup.Report.GetInputs()->AddItemToTail(0u, "/srv");
    const TRV_SizeTopRows top(&setup.Report);
    EXPECT_FALSE(top.HasRows());
    EXPECT_TRUE(top.GetRows(0, 0).empty());
    ASSERT_EQ(top.GetInputs().size(), 1u);
    EXPECT_EQ(TRV_SizeTopRows::FullPath(top.GetInputs().front()), "/srv");
    EXPECT_FALSE(TRV_SizeTopRows().HasRows());
}
