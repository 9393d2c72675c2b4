// Test helper: the bytes of a tiny JPEG file that holds only an EXIF block
// (APP1) with a camera vendor (tag 271, IFD 0) and a date taken (tag
// 0x9003, EXIF directory), both ASCII. No image data: EXIF readers only
// look at the head of the file.
#pragma once

#include <cstdint>
#include <string>

namespace exif_test {

inline void Put16(std::string* out, uint16_t value)
{
    out->push_back(static_cast<char>(value & 0xFF));
    out->push_back(static_cast<char>(value >> 8));
}

inline void Put32(std::string* out, uint32_t value)
{
    Put16(out, static_cast<uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// One directory entry; ASCII values longer than 4 bytes live at offset.
inline void PutEntry(std::string* out, uint16_t tag, uint16_t type, uint32_t count, uint32_t valueOrOffset)
{
    Put16(out, tag);
    Put16(out, type);
    Put32(out, count);
    Put32(out, valueOrOffset);
}

// vendor and dateTaken must each be at least 4 characters long.
inline std::string MakeJpeg(const std::string& vendor, const std::string& dateTaken)
{
    const uint16_t kAscii = 2;
    const uint16_t kLong = 4;
    // TIFF layout (offsets from the "II" header): IFD 0 at 8 with two
    // entries, the vendor text, the EXIF directory with one entry, the date.
    const uint32_t ifd0 = 8;
    const uint32_t vendorAt = ifd0 + 2 + 2 * 12 + 4;
    const uint32_t exifIfd = vendorAt + static_cast<uint32_t>(vendor.size() + 1);
    const uint32_t dateAt = exifIfd + 2 + 12 + 4;

    std::string tiff = "II";
    Put16(&tiff, 42);
    Put32(&tiff, ifd0);
    Put16(&tiff, 2);
    PutEntry(&tiff, 271, kAscii, static_cast<uint32_t>(vendor.size() + 1), vendorAt);
    PutEntry(&tiff, 0x8769, kLong, 1, exifIfd);
    Put32(&tiff, 0);
    tiff += vendor;
    tiff.push_back('\0');
    Put16(&tiff, 1);
    PutEntry(&tiff, 0x9003, kAscii, static_cast<uint32_t>(dateTaken.size() + 1), dateAt);
    Put32(&tiff, 0);
    tiff += dateTaken;
    tiff.push_back('\0');

    std::string app1 = std::string("Exif\0\0", 6) + tiff;
    const uint16_t segmentLength = static_cast<uint16_t>(app1.size() + 2);
    std::string jpeg = "\xFF\xD8\xFF\xE1";
    jpeg.push_back(static_cast<char>(segmentLength >> 8));
    jpeg.push_back(static_cast<char>(segmentLength & 0xFF));
    jpeg += app1;
    jpeg += "\xFF\xD9";
    return jpeg;
}

}  // namespace exif_test
