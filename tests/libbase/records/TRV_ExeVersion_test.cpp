/*
 * Builds small program images, writes them to a temporary directory and checks what the version
 * reader finds in them. The images come from the pe_image helpers and one shared list of entries.
 * The tests cover the whole string table, files that have none, cut and damaged images, one value
 * copied to a buffer of the caller, and the number made from a dotted version text.
 */
#include "records/TRV_ExeVersion.h"

#include <gtest/gtest.h>

#include "core/TRV_Errors.h"
#include "libbase/PeImage.h"
#include "support/TempDir.h"

namespace {

// CompanyName is there twice and the first value counts, so these four entries give three fields.
// The accented letter must come back unchanged.
const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"CompanyName", "Acme Tools"},
    {"FileDescription", "Setup"},
    {"ProductName", "Acme Café Installer"},
    {"CompanyName", "Second Value Ignored"},
};

TEST(TRV_ExeVersionTest, ReadsTheStringTableOfBothImageKinds)
{
    TempDir dir;
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "PE32+" : "PE32");
        std::string path = dir.WriteFile("setup.exe", pe_image::ImageText(kEntries, wide));
        TRV_ExeVersion version;
        uint32_t error = 1;
        ASSERT_EQ(version.LoadFileInfo(path.c_str(), &error), 1);
        EXPECT_EQ(error, TRV_ERR_NONE);
        EXPECT_STREQ(version.GetField("CompanyName"), "Acme Tools");
        EXPECT_STREQ(version.GetField("ProductName"), "Acme Café Installer");
        EXPECT_STREQ(version.GetField("FileDescription"), "Setup");
        EXPECT_EQ(version.GetFieldCount(), 3u);
    }
}

TEST(TRV_ExeVersionTest, FilesWithoutVersionInformation)
{
    TempDir dir;
    struct Case {
        const char* Name;
        std::string Content;
    };
    // Each file fails at a different depth, from no image at all to a well-formed one without a
    // version resource. The ELF mark is written as two literals because the E would otherwise be
    // read as part of the hex escape. "mz-only" is 64 bytes, just the size of a DOS header.
    const Case cases[] = {
        {"text", "just some text, not a program"},
        {"elf", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(120, '\0')},
        {"mz-only", "MZ" + std::string(62, '\0')},
        {"no-resource", pe_image::ImageText({})},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string path = dir.WriteFile(c.Name, c.Content);
        TRV_ExeVersion version;
        uint32_t error = 0;
        EXPECT_EQ(version.LoadFileInfo(path.c_str(), &error), 0);
        EXPECT_EQ(error, TRV_ERR_INVALID_FILE);
        EXPECT_EQ(version.GetFieldCount(), 0u);
    }

    TRV_ExeVersion version;
    uint32_t error = 0;
    EXPECT_EQ(version.LoadFileInfo((dir / "missing.exe").c_str(), &error), 0);
    // A file that cannot be opened must not look like one that merely has no version information.
    EXPECT_NE(error, TRV_ERR_INVALID_FILE);
    EXPECT_NE(error, TRV_ERR_NONE);
}

// Every cut of a good image and every damaged length word is refused or
// read within bounds (the sanitizer build checks the bounds).
TEST(TRV_ExeVersionTest, DamagedImagesAreReadSafely)
{
    TempDir dir;
    std::string good = pe_image::ImageText(kEntries);
    std::string path = dir / "cut.exe";
    // The image ends with the version resource (0x258 bytes in) and padding.
    const size_t resourceEnd = 0x258 + pe_image::VersionInfo(kEntries).size();
    // Steps of 7 put the cuts at odd and even offsets, so some fall inside a 16-bit word. Each
    // length ends before the resource does, so each load must fail.
    for (size_t length = 0; length < resourceEnd; length += 7) {
        dir.WriteFile("cut.exe", good.substr(0, length));
        TRV_ExeVersion version;
        uint32_t error = 0;
        EXPECT_EQ(version.LoadFileInfo(path.c_str(), &error), 0) << length;
    }
    // One 16-bit word at a time becomes 0xFFFF, the largest length it can state.
    for (size_t at = 0x200; at < resourceEnd; at += 2) {
        std::string damaged = good;
        damaged[at] = '\xff';
        damaged[at + 1] = '\xff';
        dir.WriteFile("cut.exe", damaged);
        TRV_ExeVersion version;
        uint32_t error = 0;
        // The result is not checked, because damage that only hits text can leave an image that
        // still loads.
        version.LoadFileInfo(path.c_str(), &error);
    }
}

TEST(TRV_ExeVersionTest, OneNamedValue)
{
    TempDir dir;
    std::string path = dir.WriteFile("tool.dll", pe_image::ImageText(kEntries));
    TRV_ExeVersion version;
    char buffer[260];
    uint32_t error = 0;
    ASSERT_EQ(version.LoadFileInfo(path.c_str(), "CompanyName", buffer, sizeof(buffer), &error), 1);
    EXPECT_STREQ(buffer, "Acme Tools");

    // A name that is not in the table also empties the buffer, so the value of the call before
    // does not linger.
    EXPECT_EQ(version.LoadFileInfo(path.c_str(), "LegalCopyright", buffer, sizeof(buffer), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NO_CATEGORY);
    EXPECT_STREQ(buffer, "");

    // Five bytes hold four characters and the terminating zero: "Acme Tools" is cut to "Acme",
    // still terminated, and the call reports the cut.
    char small[5];
    EXPECT_EQ(version.LoadFileInfo(path.c_str(), "CompanyName", small, sizeof(small), &error), 0);
    EXPECT_EQ(error, TRV_ERR_TRUNCATED);
    EXPECT_STREQ(small, "Acme");
}

TEST(TRV_ExeVersionTest, AbsoluteVersionNumbers)
{
    struct Case {
        const char* Text;
        uint32_t Number;
    };
    const Case cases[] = {
        {"16.8.24", 160824}, {"16.8.25", 160825}, {"17.0.0", 170000}, {"16.9", 160900},
        {"16", 160000},      {"", 0},             {"1.2.3.4", 10203},  {"16.8.24-beta", 160824},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_GetAbsVersion(c.Text), c.Number) << c.Text;
    EXPECT_EQ(TRV_GetAbsVersion(nullptr), 0u);
    EXPECT_GT(TRV_GetAbsVersion("16.8.25"), TRV_GetAbsVersion("16.8.24"));
}

}  // namespace
