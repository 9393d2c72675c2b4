#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "ExifTestImage.h"
#include "TRV_Errors.h"
#include "TRV_ExifReader.h"
#include "TempDir.h"

TEST(ExifReader, ReadsTheTagsTheImageHolds)
{
    TempDir dir;
    std::string image = dir.WriteFile("photo.jpg", exif_test::MakeJpeg("TestCam", "2021:05:06 07:08:09"));
    TRV_ExifReader reader;
    struct Case {
        uint32_t tag;
        int found;
        const char* value;
    };
    const Case cases[] = {
        {0x9003, 1, "2021:05:06 07:08:09"},  // Date Time Original, in the EXIF directory
        {271, 1, "TestCam"},                 // Camera Vendor, in IFD 0
        {272, 0, ""},                        // Camera Model: not in the image
        // Resolution is mandatory by the standard, yet this image has none:
        // no default value is made up for it.
        {282, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        char value[4096] = "stale";
        uint32_t error = 99;
        EXPECT_EQ(reader.GetTagValue(image.c_str(), c.tag, value, sizeof(value), &error), c.found);
        EXPECT_STREQ(value, c.value);
        EXPECT_EQ(error, 0u);
    }
    // Cut to the capacity.
    char shortValue[5];
    EXPECT_EQ(reader.GetTagValue(image.c_str(), 271, shortValue, sizeof(shortValue)), 1);
    EXPECT_STREQ(shortValue, "Test");
}

TEST(ExifReader, FilesWithoutExifData)
{
    TempDir dir;
    std::string fifo = dir / "pipe.jpg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        uint32_t error;
    };
    const Case cases[] = {
        {dir.WriteFile("text.jpg", "not an image at all"), TRV_ERR_INVALID_FILE},
        {dir.WriteFile("empty.jpg", ""), TRV_ERR_INVALID_FILE},
        {dir.WriteFile("plain.jpg", std::string("\xFF\xD8\xFF\xD9", 4)), TRV_ERR_INVALID_FILE},
        {dir / "missing.jpg", TRV_ERR_NOT_FOUND},
        {dir.Path(), TRV_ERR_INVALID_FILE},
        {fifo, TRV_ERR_INVALID_FILE},  // refused, never waited on
    };
    TRV_ExifReader reader;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        char value[100];
        uint32_t error = 0;
        EXPECT_EQ(reader.GetTagValue(c.path.c_str(), 0x9003, value, sizeof(value), &error), 0);
        EXPECT_EQ(error, c.error);
        EXPECT_STREQ(value, "");
    }
}
