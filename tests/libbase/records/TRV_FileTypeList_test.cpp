/*
 * Checks the list of file types: how extensions become keys, which entries are refused, and how
 * the list is stored in a configuration object and read back. Both tests start from the same eight
 * defaults.
 */
#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "records/TRV_FileTypeList.h"
#include "support/ReportCapture.h"

namespace {

// The user configuration's default file types.
void FillDefaults(TRV_FileTypeList& list)
{
    list.AddFileType("TXT", "Text File", "#D8D8D8", "#000000", 0);
    list.AddFileType("BMP", "Bitmap Image", "#FFFFFF", "#000000", 0);
    list.AddFileType("JPG", "JPEG Image", "#FFFFFF", "#000000", 0);
    list.AddFileType("PDF", "PDF Document", "#C8FFC8", "#000000", 0);
    list.AddFileType("EXE", "Program File", "#FFFF7F", "#000000", 1);
    list.AddFileType("DLL", "DLL Library", "#FFFFFF", "#000000", 0);
    list.AddFileType("HTM", "HTML File", "#AFCEFF", "#000000", 0);
    list.AddFileType("HTML", "HTML File", "#AFCEFF", "#000000", 0);
}

}  // namespace

TEST(TRV_FileTypeList, KeyedByUpperCaseExtension)
{
    ReportCapture capture;
    TRV_FileTypeList list;
    FillDefaults(list);
    EXPECT_EQ(list.Count(), 8u);
    TRV_FileType* type = nullptr;
    ASSERT_TRUE(list.GetFileType("EXE", &type));
    EXPECT_EQ(type->IsBold(), 1);
    // Adding folds the extension to upper case but a lookup does not, so exe misses here while
    // adding pdf below collides with PDF.
    EXPECT_FALSE(list.IsFileTypeExists("exe"));
    EXPECT_FALSE(list.AddFileType("pdf", "Again", nullptr, nullptr, 0));
    EXPECT_TRUE(capture.Contains("Duplicate file type - PDF"));
    ASSERT_TRUE(list.AddFileType("md", "Markdown", nullptr, "", 0));
    ASSERT_TRUE(list.GetFileType("MD", &type));
    EXPECT_STREQ(type->GetExtension(), "MD");
    EXPECT_EQ(type->GetBGColor(), nullptr);
    EXPECT_FALSE(list.AddFileType("", "None", nullptr, nullptr, 0));
}

TEST(TRV_FileTypeList, RoundTripAsOwnChild)
{
    TRV_FileTypeList list;
    FillDefaults(list);
    TRV_ConfigObj root("QuilConf", nullptr);
    ASSERT_TRUE(list.Serialize(&root));
    const TRV_ConfigObj* child = root.GetConfigObj("FileTypes");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetFieldCount(), 8u);
    TRV_FileTypeList read;
    // An entry present before reading shows that Deserialize replaces the contents instead of
    // adding to them.
    read.AddFileType("OLD", "Old", nullptr, nullptr, 0);
    ASSERT_TRUE(read.Deserialize(&root));
    EXPECT_EQ(read.Count(), 8u);
    EXPECT_FALSE(read.IsFileTypeExists("OLD"));
    // Position 7 is the eighth default added, so the order of adding survives storing.
    EXPECT_STREQ(read.GetItemNameByPos(7), "HTML");
    TRV_FileType* type = nullptr;
    ASSERT_TRUE(read.GetFileType("PDF", &type));
    EXPECT_STREQ(type->GetBGColor(), "#C8FFC8");

    // Without a FileTypes child the read fails and must leave the eight entries already held.
    TRV_ConfigObj missing;
    EXPECT_FALSE(read.Deserialize(&missing));
    EXPECT_EQ(read.Count(), 8u);
}
