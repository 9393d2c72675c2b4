/*
 * Checks the EXIF tag reader against JPEG files built in memory and written to a temporary
 * directory. The builder lays out a TIFF block with two linked directories, wraps it in an APP1
 * segment and returns the bytes, with the byte order decided in its two integer writers. The first
 * test reads known tags back as text in both orders and with a short buffer. The second feeds
 * input that must yield no tag.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "records/TRV_ExifReader.h"
#include "support/TempDir.h"

namespace {

// Builds a small JPEG whose APP1 segment holds a TIFF structure with an IFD0
// and an EXIF IFD, in either byte order.
class ExifImage {
public:
    explicit ExifImage(bool little) : m_Little(little) {}

    std::string Build() const
    {
        // IFD0 at 8: Make, Orientation, XResolution, ExifIFD pointer.
        // EXIF IFD after it: ExposureTime, ExifVersion, DateTimeOriginal,
        // PixelXDimension, UserComment, ComponentsConfiguration.
        std::vector<uint8_t> t;
        Put(t, m_Little ? "II" : "MM");
        U16(t, 42);
        U32(t, 8);
        // Offsets count from the start of the TIFF header, not of the file. The EXIF directory
        // starts at 8 + 2 + 4 * 12 + 4 = 62 and the out-of-line data at 62 + 2 + 6 * 12 + 4 = 140,
        // so both entry counts must match the entries written below, or the offsets point to the
        // wrong bytes.
        const uint32_t ifd0 = 8, ifd0Entries = 4;
        const uint32_t exif = ifd0 + 2 + ifd0Entries * 12 + 4;
        const uint32_t exifEntries = 6;
        uint32_t data = exif + 2 + exifEntries * 12 + 4;
        std::vector<uint8_t> extra;
        // The offset must be taken before the insert: make lands at 140 and, being 8 bytes long,
        // puts the next value at 148.
        auto addData = [&](const std::string& bytes) {
            uint32_t at = data + static_cast<uint32_t>(extra.size());
            extra.insert(extra.end(), bytes.begin(), bytes.end());
            return at;
        };
        // The trailing spaces are part of the stored value; the test expects them trimmed, giving
        // Canon.
        const std::string make = std::string("Canon  ") + '\0';
        const std::string date = std::string("2024:03:05 10:30:00") + '\0';
        // The explicit length keeps the three NULs of the 8-byte character code, which a plain
        // literal would lose.
        const std::string comment = std::string("ASCII\0\0\0", 8) + "holiday";
        std::vector<uint8_t> rational72 = Rational(72, 1);
        std::vector<uint8_t> rational60 = Rational(1, 60);
        uint32_t makeAt = addData(make);
        uint32_t xresAt = addData(std::string(rational72.begin(), rational72.end()));
        uint32_t expAt = addData(std::string(rational60.begin(), rational60.end()));
        uint32_t dateAt = addData(date);
        uint32_t commentAt = addData(comment);

        U16(t, ifd0Entries);
        Entry(t, 0x010F, 2, static_cast<uint32_t>(make.size()), makeAt);
        EntryShort(t, 0x0112, 6);
        Entry(t, 0x011A, 5, 1, xresAt);
        Entry(t, 0x8769, 4, 1, exif);
        U32(t, 0);
        U16(t, exifEntries);
        Entry(t, 0x829A, 5, 1, expAt);
        EntryBytes(t, 0x9000, 7, "0230");
        Entry(t, 0x9003, 2, static_cast<uint32_t>(date.size()), dateAt);
        Entry(t, 0xA002, 4, 1, 4000);
        // The tags do not ascend here: 0x9286 and 0x9101 follow 0xA002, so finding them needs a
        // search that does not stop at a larger tag.
        Entry(t, 0x9286, 7, static_cast<uint32_t>(comment.size()), commentAt);
        EntryBytes(t, 0x9101, 7, std::string("\x01\x02\x03\x00", 4));
        U32(t, 0);
        t.insert(t.end(), extra.begin(), extra.end());

        std::string jpeg = "\xFF\xD8";
        // An APP0 segment first, as JFIF files have.
        jpeg += std::string("\xFF\xE0\x00\x07JFIF\x00", 9);
        std::string app1 = std::string("Exif\0\0", 6) + std::string(t.begin(), t.end());
        // The segment length counts its own two bytes: 6 + 199 + 2 = 207, written high byte first
        // whichever order the TIFF block uses.
        uint32_t length = static_cast<uint32_t>(app1.size()) + 2;
        jpeg += "\xFF\xE1";
        jpeg.push_back(static_cast<char>(length >> 8));
        jpeg.push_back(static_cast<char>(length & 0xFF));
        jpeg += app1;
        jpeg += "\xFF\xDA\x00\x02\xFF\xD9";
        return jpeg;
    }

private:
    void Put(std::vector<uint8_t>& v, const char* text) const { v.insert(v.end(), text, text + strlen(text)); }
    void U16(std::vector<uint8_t>& v, uint32_t x) const
    {
        uint8_t a = static_cast<uint8_t>(x & 0xFF), b = static_cast<uint8_t>(x >> 8);
        if (m_Little) {
            v.push_back(a);
            v.push_back(b);
        } else {
            v.push_back(b);
            v.push_back(a);
        }
    }
    void U32(std::vector<uint8_t>& v, uint32_t x) const
    {
        if (m_Little) {
            U16(v, x & 0xFFFF);
            U16(v, x >> 16);
        } else {
            U16(v, x >> 16);
            U16(v, x & 0xFFFF);
        }
    }
    std::vector<uint8_t> Rational(uint32_t n, uint32_t d) const
    {
        std::vector<uint8_t> v;
        U32(v, n);
        U32(v, d);
        return v;
    }
    void Entry(std::vector<uint8_t>& v, uint32_t tag, uint32_t type, uint32_t count, uint32_t value) const
    {
        U16(v, tag);
        U16(v, type);
        U32(v, count);
        U32(v, value);
    }
    // A short sits in the first two bytes of the 4-byte value field in both orders; writing it
    // with U32 would move it to the last two in a big-endian file.
    void EntryShort(std::vector<uint8_t>& v, uint32_t tag, uint32_t value) const
    {
        U16(v, tag);
        U16(v, 3);
        U32(v, 1);
        U16(v, value);
        U16(v, 0);
    }
    void EntryBytes(std::vector<uint8_t>& v, uint32_t tag, uint32_t type, const std::string& bytes) const
    {
        U16(v, tag);
        U16(v, type);
        U32(v, static_cast<uint32_t>(bytes.size()));
        for (size_t i = 0; i < 4; ++i)
            v.push_back(i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0);
    }

    bool m_Little;
};

}  // namespace

TEST(TRV_ExifReader, ReadsTagsInBothByteOrders)
{
    TempDir dir;
    const struct {
        uint32_t Tag;
        const char* Text;
    } cases[] = {
        {0x010F, "Canon"},                {0x0112, "6"},         {0x011A, "72"},       {0x829A, "1/60"},
        {0x9000, "0230"},                 {0x9003, "2024:03:05 10:30:00"}, {0xA002, "4000"}, {0x9286, "holiday"},
        {0x9101, "1 2 3 0"},
    };
    for (bool little : {true, false}) {
        std::string path = dir.WriteFile(little ? "ii.jpg" : "mm.jpg", ExifImage(little).Build());
        TRV_ExifReader reader;
        char text[4096];
        for (const auto& c : cases) {
            ASSERT_TRUE(reader.GetTagValue(path.c_str(), c.Tag, text, sizeof(text))) << std::hex << c.Tag;
            EXPECT_STREQ(text, c.Text) << std::hex << c.Tag << " little " << little;
        }
        EXPECT_FALSE(reader.GetTagValue(path.c_str(), 0x9209, text, sizeof(text)));  // Flash: absent
        // The failed lookup must also clear the text left by the last case.
        EXPECT_STREQ(text, "");
        // Five bytes hold four characters and the terminator, so the date is cut to its year.
        ASSERT_TRUE(reader.GetTagValue(path.c_str(), 0x9003, text, 5));
        EXPECT_STREQ(text, "2024");
    }
}

TEST(TRV_ExifReader, NonImagesAndDamagedDataGiveNoTag)
{
    TempDir dir;
    TRV_ExifReader reader;
    char text[64];
    std::string good = ExifImage(true).Build();
    // The cut at 40 leaves 19 bytes of the TIFF block: its 8-byte header, the entry count and 9 of
    // the first entry's 12 bytes, while the segment still claims 207.
    const std::string files[] = {
        "plain text",
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),     // image data before any EXIF segment
        good.substr(0, 40),                              // cut inside the segment
        std::string("\xFF\xD8\xFF\xE1\x00\x10" "Exif\0\0XX\0\0\0\0\0\0", 20),  // no TIFF header
    };
    int i = 0;
    for (const std::string& content : files) {
        std::string path = dir.WriteFile("f" + std::to_string(i++), content);
        // The index has already moved on, so a failure shows the file's number counted from one.
        EXPECT_FALSE(reader.GetTagValue(path.c_str(), 0x010F, text, sizeof(text))) << i;
    }
    EXPECT_FALSE(reader.GetTagValue((dir / "missing.jpg").c_str(), 0x010F, text, sizeof(text)));
    EXPECT_FALSE(reader.GetTagValue(nullptr, 0x010F, text, sizeof(text)));
}
