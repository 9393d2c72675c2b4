/*
 * Exports the shared report as plain text and checks its layout by searching for exact pieces,
 * line breaks included. Categories, files per class, shown users and the export group are set on
 * the reporter or the report first; the fixture's Export then runs a fresh exporter and returns
 * the whole file.
 */
#include "classify/export/TRV_ClsExporterText.h"

#include <gtest/gtest.h>

#include <string>

#include "clsmodel/TRV_ClsResultsModule.h"
#include "libhbk/classify/ClsExportTestSupport.h"

using namespace cls_test;

namespace {

class ClsText : public ::testing::Test {
protected:
    ClsExportSetup m_Setup;

    std::string Export(const std::string& name)
    {
        TRV_ClsExporterText exporter(&m_Setup.Reporter);
        EXPECT_EQ(exporter.DoExport(&m_Setup.Report, m_Setup.Path(name).c_str()), 1);
        return ReadAll(m_Setup.Path(name));
    }
};

}  // namespace

TEST_F(ClsText, BlocksCategoriesAndFileLines)
{
    ClsCategoryTable categories(3);
    categories.Records[1].Selected = 1;
    categories.AttachTo(&m_Setup.Reporter);
    // This limits the lines listed, not the total, hence "1 of 5 Files" below.
    m_Setup.Reporter.SetFilesPerClass(1);
    const std::string text = Export("full.txt");
    // The generator line has to be the very first text of the file, with nothing ahead of it.
    EXPECT_EQ(text.rfind("GENERATOR: ", 0), 0u);
    EXPECT_NE(text.find("\n" + std::string(90, '-') + "\n\n3 File Categories\n\n"), std::string::npos);
    // Selected categories are marked; the names line up.
    EXPECT_NE(text.find("\n* cat1 "), std::string::npos);
    EXPECT_NE(text.find("\n  cat2 "), std::string::npos);
    // A name's line break is spelled out: one entry, one line.
    EXPECT_NE(text.find("\nSub 'a'\\nline:\n"), std::string::npos);
    EXPECT_NE(text.find("Other <&> class - 1 of 5 Files"), std::string::npos);
    EXPECT_NE(text.find(" Owner: "), std::string::npos);
    EXPECT_NE(text.find("File Name: /srv/"), std::string::npos);
    // A raw control character must not reach the output.
    EXPECT_EQ(text.find("\x01"), std::string::npos);
}

// An export group is written without the category block, and without the
// users the owner piece is left out.
TEST_F(ClsText, ExportGroupHasNoCategoryBlock)
{
    ClsCategoryTable categories(3);
    categories.AttachTo(&m_Setup.Reporter);
    m_Setup.Report.SetShowUsers(0);
    TRV_ClsResultsGroup* group = nullptr;
    ASSERT_EQ(m_Setup.Report.GetResultsModule()->GetGroup("Second group", &group), 1);
    m_Setup.Report.SetExportGroup(group);
    const std::string text = Export("group.txt");
    EXPECT_EQ(text.find("File Categories"), std::string::npos);
    EXPECT_NE(text.find("\nSecond group:\n"), std::string::npos);
    // The plug-in's own heading is left out as well, since the output is narrowed to the chosen
    // group.
    EXPECT_EQ(text.find("Test Plug-in:"), std::string::npos);
    EXPECT_EQ(text.find(" Owner: "), std::string::npos);
}
