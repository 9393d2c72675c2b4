#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TRV_HbkDescrTables.h"

TEST(AttributeKeywords, TableInBothDirections)
{
    struct Case {
        const char* keyword;
        uint32_t bit;
    } cases[] = {
        {"DIRECTORY", 0x10}, {"SYSTEM", 0x4},     {"HIDDEN", 0x2},          {"READONLY", 0x1},
        {"ARCHIVE", 0x20},   {"ENCRYPTED", 0x4000}, {"COMPRESSED", 0x800},  {"NORMAL", 0x80},
        {"OFFLINE", 0x1000}, {"REPARSE-POINT", 0x400}, {"SPARSE-FILE", 0x200}, {"TEMPORARY", 0x100},
    };
    std::string all;
    uint32_t allBits = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(TRV_GetFileAttrubute(c.keyword), c.bit) << c.keyword;
        char buffer[64];
        EXPECT_EQ(TRV_BuildFileAttributesString(c.bit, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.keyword);
        all += (all.empty() ? "" : " ") + std::string(c.keyword);
        allBits |= c.bit;
    }
    // Every bit at once comes out in table order.
    char buffer[260];
    EXPECT_EQ(TRV_BuildFileAttributesString(0xFFFFFFFF, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer, all);
    uint32_t bits = 0;
    EXPECT_EQ(TRV_GetFileAttributes(buffer, &bits, nullptr, 0), 1);
    EXPECT_EQ(bits, allBits);

    for (const char* unknown : {"readonly", "Hidden", "", "READ ONLY", "INVALID"})
        EXPECT_EQ(TRV_GetFileAttrubute(unknown), 0xFFFFFFFFu) << unknown;
    EXPECT_EQ(TRV_GetFileAttrubute(nullptr), 0xFFFFFFFFu);
}

TEST(AttributeKeywords, BuildString)
{
    struct Case {
        uint32_t bits;
        const char* text;
    } cases[] = {
        {0x21, "READONLY ARCHIVE"},
        {0x10 | 0x2 | 0x400, "DIRECTORY HIDDEN REPARSE-POINT"},
        {0, ""},
        {0x8 | 0x40 | 0x8000, ""},  // no keyword for these bits
    };
    for (const Case& c : cases) {
        char buffer[64] = "garbage";
        EXPECT_EQ(TRV_BuildFileAttributesString(c.bits, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.text) << std::hex << c.bits;
    }
}

TEST(AttributeKeywords, Parse)
{
    struct Case {
        const char* text;
        int result;
        uint32_t bits;  // 0x5A5A when unchanged
        const char* error;
    } cases[] = {
        {"READONLY ARCHIVE", 1, 0x21, ""},
        {"  HIDDEN\tSYSTEM \n", 1, 0x6, ""},
        {"HIDDEN HIDDEN", 1, 0x2, ""},
        {"", 1, 0, ""},
        {"readonly", 0, 0x5A5A, "Invalid file attribute - readonly"},
        {"HIDDEN BOGUS ALSO-BOGUS", 0, 0x5A5A, "Invalid file attribute - BOGUS"},
        // judged by the first 16 characters, which the message shows
        {"REPARSE-POINTXXXYYYY", 0, 0x5A5A, "Invalid file attribute - REPARSE-POINTXXX"},
    };
    for (const Case& c : cases) {
        uint32_t bits = 0x5A5A;
        char error[260] = "garbage";
        EXPECT_EQ(TRV_GetFileAttributes(c.text, &bits, error, sizeof(error)), c.result) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
        EXPECT_STREQ(error, c.error) << c.text;
    }
}

TEST(CompareFlags, TableInBothDirections)
{
    struct Case {
        const char* keyword;
        uint32_t bit;
    } cases[] = {
        {"DIRS", 0x1},    {"DEXT", 0x2},     {"FEXT", 0x4},     {"SIZE", 0x8},     {"ATTRS", 0x10},
        {"CDATE", 0x20},  {"MDATE", 0x40},   {"DIRCD", 0x80},   {"DIRMD", 0x100},  {"OWNER", 0x200},
        {"DATA", 0x400},  {"RDIRS", 0x800},  {"FAERRS", 0x1000}, {"DAERRS", 0x2000},
    };
    std::string all;
    for (const Case& c : cases) {
        uint32_t bit = 0;
        EXPECT_EQ(TRV_GetCmpFlag(c.keyword, &bit), 1) << c.keyword;
        EXPECT_EQ(bit, c.bit) << c.keyword;
        char buffer[64];
        EXPECT_EQ(TRV_BuildCmpFlagsString(c.bit, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.keyword);
        all += (all.empty() ? "" : " ") + std::string(c.keyword);
    }
    char buffer[260];
    EXPECT_EQ(TRV_BuildCmpFlagsString(0xFFFFFFFF, buffer, sizeof(buffer)), 1);
    EXPECT_EQ(buffer, all);

    uint32_t bits = 7;
    EXPECT_EQ(TRV_GetCmpFlag("ALL", &bits), 1);
    EXPECT_EQ(bits, 0xFFFFFFFFu);
    bits = 7;
    EXPECT_EQ(TRV_GetCmpFlag("size", &bits), 0);
    EXPECT_EQ(TRV_GetCmpFlag("", &bits), 0);
    EXPECT_EQ(TRV_GetCmpFlag(nullptr, &bits), 0);
    EXPECT_EQ(bits, 7u);
}

TEST(CompareFlags, BuildAndParse)
{
    char buffer[64];
    EXPECT_EQ(TRV_BuildCmpFlagsString(0x800, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "RDIRS");
    EXPECT_EQ(TRV_BuildCmpFlagsString(0x48 | 0x4000, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "SIZE MDATE");

    struct Case {
        const char* text;
        int result;
        uint32_t bits;
        const char* error;
    } cases[] = {
        {"SIZE MDATE", 1, 0x48, ""},
        {"ALL", 1, 0xFFFFFFFF, ""},
        {"SIZE ALL", 1, 0xFFFFFFFF, ""},
        {"", 1, 0, ""},
        {"SIZE Mdate", 0, 0x5A5A, "Invalid compare flag - Mdate"},
        {"DIRSDIRSDIRSDIRSDIRS", 0, 0x5A5A, "Invalid compare flag - DIRSDIRSDIRSDIRS"},
    };
    for (const Case& c : cases) {
        uint32_t bits = 0x5A5A;
        char error[260] = "garbage";
        EXPECT_EQ(TRV_GetCmpFlags(c.text, &bits, error, sizeof(error)), c.result) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
        EXPECT_STREQ(error, c.error) << c.text;
    }
    // A short error buffer gets the cut message.
    uint32_t bits = 0;
    char error[12];
    EXPECT_EQ(TRV_GetCmpFlags("NOPE", &bits, error, sizeof(error)), 0);
    EXPECT_STREQ(error, "Invalid com");
}

// Keywords that do not fit whole are left out.
TEST(KeywordStrings, ShortBuffers)
{
    struct Case {
        uint32_t bits;
        uint32_t length;
        const char* text;
    } cases[] = {
        {0x21, 17, "READONLY ARCHIVE"},
        {0x21, 16, "READONLY"},
        {0x21, 8, "ARCHIVE"},  // READONLY needs 9, ARCHIVE 8
        {0x21, 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.length, 'x');
        EXPECT_EQ(TRV_BuildFileAttributesString(c.bits, buffer.data(), c.length), 1);
        EXPECT_STREQ(buffer.data(), c.text) << c.length;
    }
    EXPECT_EQ(TRV_BuildCmpFlagsString(1, nullptr, 10), 0);
}

TEST(HsmActions, Table)
{
    struct Case {
        uint32_t type;
        const char* keyword;
        const char* descr;
        const char* icon;
        int needsValue;
    } cases[] = {
        {0, "COPY-TO", "Copy To: /dest", ":/images/file_copy_16px.png", 1},
        {1, "MOVE-TO", "Move To: /dest", ":/images/file_move_16px.png", 1},
        {2, "DELETE", "Delete", ":/images/file_delete_16px.png", 0},
        {3, "EXECUTE", "Execute: /dest", ":/images/play_16px.png", 1},
        {4, "MOVE-AND-LINK", "Move and Link To: /dest", ":/images/link_16px.png", 1},
        {5, "COMPRESS", "Compress", ":/images/gzip_file_16px.png", 0},
        {6, "COMPRESSED-COPY", "Compress and Copy To: /dest", ":/images/gzip_copy_16px.png", 1},
        {7, "COMPRESSED-MOVE", "Compress and Move To: /dest", ":/images/gzip_move_16px.png", 1},
        {8, "INV", "Invalid HSM Action Type - 8", ":/images/organize_16px.png", 1},
        {9, "INV", "Invalid HSM Action Type - 9", ":/images/organize_16px.png", 1},
        {0xFFFFFFFF, "INV", "Invalid HSM Action Type - 4294967295", ":/images/organize_16px.png", 1},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_GetHsmActionName(c.type), c.keyword) << c.type;
        EXPECT_STREQ(TRV_GetHsmActionIcon(c.type), c.icon) << c.type;
        EXPECT_EQ(TRV_IsHsmActionValueRequired(c.type), c.needsValue) << c.type;
        char buffer[260];
        EXPECT_EQ(TRV_BuildHsmActionDescr(c.type, "/dest", buffer, sizeof(buffer)), 1) << c.type;
        EXPECT_STREQ(buffer, c.descr) << c.type;
    }
}

TEST(HsmActions, DescriptionValues)
{
    char buffer[260];
    // A value holding a percent sign is copied, not formatted.
    EXPECT_EQ(TRV_BuildHsmActionDescr(3, "/bin/tool --rate=5%s", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Execute: /bin/tool --rate=5%s");
    EXPECT_EQ(TRV_BuildHsmActionDescr(0, nullptr, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Copy To: ");
    char small[8];
    EXPECT_EQ(TRV_BuildHsmActionDescr(1, "/dest", small, sizeof(small)), 0);
    EXPECT_STREQ(small, "Move To");
}

TEST(ReportNames, TypesAndStates)
{
    struct Case {
        const char* (*function)(uint32_t);
        uint32_t code;
        const char* text;
    } cases[] = {
        {TRV_HbkGetReportTypeDescr, 201, "Duplicate Files"},
        {TRV_HbkGetReportTypeDescr, 202, "Disk Space Analysis"},
        {TRV_HbkGetReportTypeDescr, 203, "File Classification"},
        {TRV_HbkGetReportTypeDescr, 204, "Disk Change Monitor"},
        {TRV_HbkGetReportTypeDescr, 205, "File Synchronization"},
        {TRV_HbkGetReportTypeDescr, 206, "File Organizing"},
        {TRV_HbkGetReportTypeDescr, 207, "File Hash"},
        {TRV_HbkGetReportTypeDescr, 208, "File Search"},
        {TRV_HbkGetReportTypeDescr, 209, "File Integrity Monitor"},
        {TRV_HbkGetReportTypeDescr, 210, "Disk SMART"},
        {TRV_HbkGetReportTypeDescr, 211, "File Attriubutes"},
        {TRV_HbkGetReportTypeDescr, 212, "Disk Cleaner"},
        {TRV_HbkGetReportTypeDescr, 213, "Disk Performance"},
        {TRV_HbkGetReportTypeDescr, 214, "Directory Comparison"},
        {TRV_HbkGetReportTypeDescr, 200, "Unknown"},
        {TRV_HbkGetReportTypeDescr, 217, "File Delete"},
        {TRV_HbkGetReportStatusDescr, 0, "Loading"},
        {TRV_HbkGetReportStatusDescr, 1, "Ready"},
        {TRV_HbkGetReportStatusDescr, 2, "Warning"},
        {TRV_HbkGetReportStatusDescr, 3, "Error"},
        {TRV_HbkGetReportStatusDescr, 4, "Unknown"},
        {TRV_HbkGetClsModeDescription, 0, "File Extension"},
        {TRV_HbkGetClsModeDescription, 14, "Change Type"},
        {TRV_HbkGetClsModeDescription, 15, "Category"},
        {TRV_HbkGetClsModeDescription, 25, "User Group"},
        {TRV_HbkGetClsModeDescription, 36, "File Name Length"},
        {TRV_HbkGetClsModeDescription, 37, "Category"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.function(c.code), c.text) << c.code;
}
