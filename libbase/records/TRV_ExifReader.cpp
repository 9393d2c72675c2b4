#include "records/TRV_ExifReader.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fs/TRV_File.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kMaxSegments = 64;
constexpr uint32_t kMaxComponents = 64;
constexpr uint32_t kTagExifIfd = 0x8769;
constexpr uint32_t kTagGpsIfd = 0x8825;
constexpr uint32_t kTagInteropIfd = 0xA005;
constexpr uint32_t kTagUserComment = 0x9286;

class Tiff {
public:
    explicit Tiff(const std::vector<uint8_t>& data) : m_Data(data) {}

    bool Init()
    {
        if (m_Data.size() < 8)
            return false;
        if (m_Data[0] == 'I' && m_Data[1] == 'I')
            m_Little = true;
        else if (m_Data[0] == 'M' && m_Data[1] == 'M')
            m_Little = false;
        else
            return false;
        return U16(2) == 42;
    }

    uint32_t FirstIfd() const { return U32(4); }

    // Finds the tag in the IFD at offset and the IFDs it points to.
    bool Find(uint32_t offset, uint32_t tag, std::string* text, std::set<uint32_t>& visited) const
    {
        if (!visited.insert(offset).second || visited.size() > 8)
            return false;
        if (!Has(offset, 2))
            return false;
        const uint32_t count = U16(offset);
        std::vector<uint32_t> children;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t entry = offset + 2 + i * 12;
            if (!Has(entry, 12))
                return false;
            const uint32_t entryTag = U16(entry);
            if (entryTag == tag)
                return Format(entry, text);
            if (entryTag == kTagExifIfd || entryTag == kTagGpsIfd || entryTag == kTagInteropIfd)
                children.push_back(U32(entry + 8));
        }
        for (uint32_t child : children) {
            if (Find(child, tag, text, visited))
                return true;
        }
        return false;
    }

private:
    bool Has(uint64_t offset, uint64_t length) const { return offset + length <= m_Data.size(); }

    uint32_t U16(uint32_t at) const
    {
        return m_Little ? m_Data[at] | (m_Data[at + 1] << 8) : (m_Data[at] << 8) | m_Data[at + 1];
    }

    uint32_t U32(uint32_t at) const
    {
        return m_Little ? U16(at) | (U16(at + 2) << 16) : (U16(at) << 16) | U16(at + 2);
    }

    static uint32_t TypeSize(uint32_t type)
    {
        static const uint32_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        return type < sizeof(kSizes) / sizeof(kSizes[0]) ? kSizes[type] : 0;
    }

    bool Format(uint32_t entry, std::string* text) const
    {
        const uint32_t type = U16(entry + 2);
        const uint32_t count = U32(entry + 4);
        const uint32_t size = TypeSize(type);
        if (!size)
            return false;
        const uint64_t total = static_cast<uint64_t>(size) * count;
        const uint32_t at = total <= 4 ? entry + 8 : U32(entry + 8);
        if (!Has(at, total))
            return false;
        const uint32_t tag = U16(entry);
        std::string out;
        if (type == 2) {
            out.assign(reinterpret_cast<const char*>(&m_Data[at]), total);
            out = out.substr(0, out.find('\0'));
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        } else if (type == 7) {
            uint32_t start = at;
            uint32_t length = count;
            if (tag == kTagUserComment && length >= 8) {
                start += 8;
                length -= 8;
            }
            bool printable = true;
            std::string bytes(reinterpret_cast<const char*>(&m_Data[start]), length);
            while (!bytes.empty() && (bytes.back() == '\0' || bytes.back() == ' '))
                bytes.pop_back();
            for (unsigned char c : bytes)
                printable = printable && c >= 0x20 && c < 0x7F;
            if (printable || tag == kTagUserComment) {
                out = bytes;
            } else {
                for (uint32_t i = 0; i < count && i < kMaxComponents; ++i) {
                    if (i)
                        out += ' ';
                    out += std::to_string(m_Data[at + i]);
                }
            }
        } else {
            for (uint32_t i = 0; i < count && i < kMaxComponents; ++i) {
                const uint32_t p = at + i * size;
                char value[64];
                switch (type) {
                case 1:
                    snprintf(value, sizeof(value), "%u", m_Data[p]);
                    break;
                case 3:
                    snprintf(value, sizeof(value), "%" PRIu32, U16(p));
                    break;
                case 4:
                    snprintf(value, sizeof(value), "%" PRIu32, U32(p));
                    break;
                case 5: {
                    uint32_t n = U32(p), d = U32(p + 4);
                    if (d == 1)
                        snprintf(value, sizeof(value), "%" PRIu32, n);
                    else
                        snprintf(value, sizeof(value), "%" PRIu32 "/%" PRIu32, n, d);
                    break;
                }
                case 6:
                    snprintf(value, sizeof(value), "%d", static_cast<int8_t>(m_Data[p]));
                    break;
                case 8:
                    snprintf(value, sizeof(value), "%d", static_cast<int16_t>(U16(p)));
                    break;
                case 9:
                    snprintf(value, sizeof(value), "%" PRId32, static_cast<int32_t>(U32(p)));
                    break;
                case 10: {
                    int32_t n = static_cast<int32_t>(U32(p)), d = static_cast<int32_t>(U32(p + 4));
                    if (d == 1)
                        snprintf(value, sizeof(value), "%" PRId32, n);
                    else
                        snprintf(value, sizeof(value), "%" PRId32 "/%" PRId32, n, d);
                    break;
                }
                case 11: {
                    uint32_t bits = U32(p);
                    float f;
                    memcpy(&f, &bits, sizeof(f));
                    snprintf(value, sizeof(value), "%g", static_cast<double>(f));
                    break;
                }
                default: {
                    uint64_t bits = m_Little ? (static_cast<uint64_t>(U32(p + 4)) << 32) | U32(p)
                                             : (static_cast<uint64_t>(U32(p)) << 32) | U32(p + 4);
                    double d;
                    memcpy(&d, &bits, sizeof(d));
                    snprintf(value, sizeof(value), "%g", d);
                    break;
                }
                }
                if (i)
                    out += ' ';
                out += value;
            }
        }
        *text = out;
        return true;
    }

    const std::vector<uint8_t>& m_Data;
    bool m_Little = true;
};

bool ReadExact(TRV_File& file, void* buffer, uint32_t length)
{
    uint32_t count = 0;
    uint32_t error = 0;
    return file.Read(buffer, length, &count, &error) && count == length;
}

// The TIFF data of the file's EXIF segment.
bool ReadExifSegment(const char* path, std::vector<uint8_t>* tiff)
{
    TRV_File file;
    uint32_t error = 0;
    if (!path || !file.Open(path, TRV_FILE_OPEN_READ_ONLY, &error))
        return false;
    uint8_t header[4];
    if (!ReadExact(file, header, 2) || header[0] != 0xFF || header[1] != 0xD8)
        return false;
    uint64_t position = 2;
    for (uint32_t segment = 0; segment < kMaxSegments; ++segment) {
        if (!ReadExact(file, header, 4) || header[0] != 0xFF)
            return false;
        const uint8_t marker = header[1];
        const uint32_t length = (header[2] << 8) | header[3];
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return false;
        position += 4;
        const uint32_t payload = length - 2;
        if (marker == 0xE1 && payload > 6) {
            std::vector<uint8_t> data(payload);
            if (!ReadExact(file, data.data(), payload))
                return false;
            if (memcmp(data.data(), "Exif\0\0", 6) == 0) {
                tiff->assign(data.begin() + 6, data.end());
                return true;
            }
        }
        position += payload;
        if (!file.Seek(position, &error))
            return false;
    }
    return false;
}

}  // namespace

TRV_ExifReader::TRV_ExifReader()
{
    SetObjectValid(1);
}

TRV_ExifReader::~TRV_ExifReader() = default;

int TRV_ExifReader::GetTagValue(const char* path, uint32_t tag, char* buffer, uint32_t capacity) const
{
    if (buffer && capacity)
        buffer[0] = '\0';
    std::vector<uint8_t> data;
    if (!buffer || !capacity || !ReadExifSegment(path, &data))
        return 0;
    Tiff tiff(data);
    if (!tiff.Init())
        return 0;
    std::string text;
    std::set<uint32_t> visited;
    if (!tiff.Find(tiff.FirstIfd(), tag, &text, visited))
        return 0;
    TRV_StrnCpy(buffer, text.c_str(), capacity);
    return 1;
}
