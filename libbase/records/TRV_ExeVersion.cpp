#include "records/TRV_ExeVersion.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/TRV_Errors.h"
#include "fs/TRV_File.h"
#include "text/TRV_String.h"

namespace {

// Limits that keep a damaged or hostile image from making us read far.
constexpr uint32_t kMaxHeaderOffset = 0x1000000;  // e_lfanew
constexpr uint32_t kMaxSections = 96;             // the PE format's own limit
constexpr uint32_t kMaxDirEntries = 4096;
constexpr uint32_t kResourceTypeVersion = 16;     // RT_VERSION
constexpr uint32_t kMagicPe32 = 0x10B;
constexpr uint32_t kMagicPe32Plus = 0x20B;
constexpr uint32_t kResourceDirectoryIndex = 2;

uint16_t Get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

class ImageReader {
public:
    explicit ImageReader(TRV_File& file) : m_File(file) {}

    // Reads exactly length bytes at the offset.
    bool ReadAt(uint64_t offset, uint32_t length, std::vector<uint8_t>& bytes)
    {
        bytes.assign(length, 0);
        uint32_t error = 0;
        if (!m_File.Seek(offset, &error))
            return false;
        uint32_t done = 0;
        while (done < length) {
            uint32_t count = 0;
            if (!m_File.Read(bytes.data() + done, length - done, &count, &error) || count == 0)
                return false;
            done += count;
        }
        return true;
    }

private:
    TRV_File& m_File;
};

struct Section {
    uint32_t VirtualAddress;
    uint32_t RawSize;
    uint32_t RawPointer;
};

// The file offset of an address range that lies wholly in a section's file
// data; false when no section holds it.
bool RvaToOffset(const std::vector<Section>& sections, uint32_t rva, uint32_t length, uint64_t* offset)
{
    for (const Section& s : sections) {
        uint64_t start = s.VirtualAddress;
        uint64_t end = start + s.RawSize;
        if (rva >= start && static_cast<uint64_t>(rva) + length <= end) {
            *offset = static_cast<uint64_t>(s.RawPointer) + (rva - start);
            return true;
        }
    }
    return false;
}

// One resource directory entry: id or name flag, and where it points.
struct DirEntry {
    bool Named;
    uint32_t Id;
    bool Subdirectory;
    uint32_t Target;  // offset from the resource root
};

bool ReadDirectory(ImageReader& reader, uint64_t root, uint32_t offset, std::vector<DirEntry>& entries)
{
    std::vector<uint8_t> head;
    if (!reader.ReadAt(root + offset, 16, head))
        return false;
    uint32_t count = static_cast<uint32_t>(Get16(&head[12])) + Get16(&head[14]);
    if (count == 0 || count > kMaxDirEntries)
        return false;
    std::vector<uint8_t> raw;
    if (!reader.ReadAt(root + offset + 16, count * 8, raw))
        return false;
    entries.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t name = Get32(&raw[i * 8]);
        uint32_t data = Get32(&raw[i * 8 + 4]);
        entries.push_back({(name & 0x80000000u) != 0, name & 0x7FFFFFFFu, (data & 0x80000000u) != 0,
                           data & 0x7FFFFFFFu});
    }
    return true;
}

// Finds the version resource and reads its bytes.
bool ReadVersionResource(TRV_File& file, std::vector<uint8_t>& resource)
{
    ImageReader reader(file);
    std::vector<uint8_t> bytes;
    if (!reader.ReadAt(0, 64, bytes) || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    uint32_t peOffset = Get32(&bytes[0x3C]);
    if (peOffset > kMaxHeaderOffset || !reader.ReadAt(peOffset, 24, bytes))
        return false;
    if (memcmp(bytes.data(), "PE\0\0", 4) != 0)
        return false;
    uint32_t sectionCount = Get16(&bytes[6]);
    uint32_t optionalSize = Get16(&bytes[20]);
    if (sectionCount == 0 || sectionCount > kMaxSections || optionalSize < 2)
        return false;

    std::vector<uint8_t> optional;
    if (!reader.ReadAt(peOffset + 24, optionalSize, optional))
        return false;
    uint32_t magic = Get16(&optional[0]);
    uint32_t countAt = magic == kMagicPe32 ? 92 : magic == kMagicPe32Plus ? 108 : 0;
    if (countAt == 0 || optionalSize < countAt + 4)
        return false;
    uint32_t directoryCount = Get32(&optional[countAt]);
    uint32_t resourceAt = countAt + 4 + kResourceDirectoryIndex * 8;
    if (directoryCount <= kResourceDirectoryIndex || optionalSize < resourceAt + 8)
        return false;
    uint32_t resourceRva = Get32(&optional[resourceAt]);
    if (resourceRva == 0)
        return false;

    std::vector<uint8_t> table;
    if (!reader.ReadAt(static_cast<uint64_t>(peOffset) + 24 + optionalSize, sectionCount * 40, table))
        return false;
    std::vector<Section> sections;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint8_t* s = &table[i * 40];
        sections.push_back({Get32(s + 12), Get32(s + 16), Get32(s + 20)});
    }
    uint64_t root = 0;
    if (!RvaToOffset(sections, resourceRva, 16, &root))
        return false;

    // Type RT_VERSION, then its first name, then its first language.
    std::vector<DirEntry> entries;
    if (!ReadDirectory(reader, root, 0, entries))
        return false;
    const DirEntry* type = nullptr;
    for (const DirEntry& e : entries) {
        if (!e.Named && e.Id == kResourceTypeVersion && e.Subdirectory) {
            type = &e;
            break;
        }
    }
    if (!type)
        return false;
    uint32_t target = type->Target;
    for (int level = 0; level < 2; ++level) {
        if (!ReadDirectory(reader, root, target, entries))
            return false;
        const DirEntry& first = entries.front();
        bool wantSubdirectory = level == 0;
        if (first.Subdirectory != wantSubdirectory)
            return false;
        target = first.Target;
    }
    if (!reader.ReadAt(root + target, 16, bytes))
        return false;
    uint32_t dataRva = Get32(&bytes[0]);
    uint32_t dataSize = Get32(&bytes[4]);
    if (dataSize > TRV_EXE_VERSION_MAX_RESOURCE)
        dataSize = TRV_EXE_VERSION_MAX_RESOURCE;
    uint64_t dataOffset = 0;
    if (dataSize < 6 || !RvaToOffset(sections, dataRva, dataSize, &dataOffset))
        return false;
    return reader.ReadAt(dataOffset, dataSize, resource);
}

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE text from begin up to its zero or end; *next receives the
// position after the zero (or end).
std::string ReadUtf16(const std::vector<uint8_t>& bytes, size_t begin, size_t end, size_t* next)
{
    std::string text;
    size_t pos = begin;
    while (pos + 1 < end) {
        uint32_t unit = Get16(&bytes[pos]);
        pos += 2;
        if (unit == 0)
            break;
        uint32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && pos + 1 < end) {
            uint32_t low = Get16(&bytes[pos]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                pos += 2;
            } else {
                code = 0xFFFD;
            }
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(text, code);
    }
    if (next)
        *next = pos;
    return text;
}

size_t Align4(size_t position)
{
    return (position + 3) & ~static_cast<size_t>(3);
}

// One block of the version resource: its key, where its value starts and
// where it ends (within its parent).
struct Block {
    std::string Key;
    uint32_t ValueLength;
    uint32_t Type;
    size_t Value;
    size_t End;
};

bool ReadBlock(const std::vector<uint8_t>& bytes, size_t position, size_t parentEnd, Block* block)
{
    if (position + 6 > parentEnd)
        return false;
    uint32_t length = Get16(&bytes[position]);
    if (length < 6 || position + length > parentEnd)
        return false;
    block->End = position + length;
    block->ValueLength = Get16(&bytes[position + 2]);
    block->Type = Get16(&bytes[position + 4]);
    size_t afterKey = 0;
    block->Key = ReadUtf16(bytes, position + 6, block->End, &afterKey);
    block->Value = Align4(afterKey);
    return true;
}

// Appends the strings of every table of a StringFileInfo block.
void ReadStringFileInfo(const std::vector<uint8_t>& bytes, const Block& info,
                        std::vector<std::pair<std::string, std::string>>& values)
{
    size_t tablePos = info.Value;
    Block table;
    while (ReadBlock(bytes, tablePos, info.End, &table)) {
        size_t stringPos = table.Value;
        Block entry;
        while (ReadBlock(bytes, stringPos, table.End, &entry)) {
            std::string value;
            if (entry.ValueLength > 0 && entry.Value < entry.End)
                value = ReadUtf16(bytes, entry.Value, entry.End, nullptr);
            if (!entry.Key.empty())
                values.emplace_back(entry.Key, value);
            stringPos = Align4(entry.End);
        }
        tablePos = Align4(table.End);
    }
}

bool ParseVersionInfo(const std::vector<uint8_t>& bytes,
                      std::vector<std::pair<std::string, std::string>>& values)
{
    Block root;
    if (!ReadBlock(bytes, 0, bytes.size(), &root) || root.Key != "VS_VERSION_INFO")
        return false;
    size_t child = Align4(root.Value + root.ValueLength);
    Block block;
    while (ReadBlock(bytes, child, root.End, &block)) {
        if (block.Key == "StringFileInfo")
            ReadStringFileInfo(bytes, block, values);
        child = Align4(block.End);
    }
    return !values.empty();
}

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

}  // namespace

TRV_ExeVersion::TRV_ExeVersion() : TRV_ConfigObj("ExeVersion", nullptr) {}

TRV_ExeVersion::~TRV_ExeVersion() = default;

int TRV_ExeVersion::LoadFileInfo(const char* path, uint32_t* error)
{
    Clear();
    if (!path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    TRV_File file;
    uint32_t code = 0;
    if (!file.Open(path, TRV_FILE_OPEN_READ_ONLY, &code)) {
        SetError(error, code);
        return 0;
    }
    std::vector<uint8_t> resource;
    std::vector<std::pair<std::string, std::string>> values;
    if (!ReadVersionResource(file, resource) || !ParseVersionInfo(resource, values)) {
        SetError(error, TRV_ERR_INVALID_FILE);
        return 0;
    }
    for (const auto& [name, value] : values)
        AddField(name.c_str(), value.c_str(), 1);
    SetError(error, TRV_ERR_NONE);
    return 1;
}

int TRV_ExeVersion::LoadFileInfo(const char* path, const char* name, char* buffer, uint32_t capacity,
                                 uint32_t* error)
{
    if (buffer && capacity)
        buffer[0] = '\0';
    if (!LoadFileInfo(path, error))
        return 0;
    const char* value = name ? GetField(name) : nullptr;
    if (!value) {
        SetError(error, TRV_ERR_NO_CATEGORY);
        return 0;
    }
    if (!buffer || !TRV_StrnCpy(buffer, value, capacity)) {
        SetError(error, TRV_ERR_TRUNCATED);
        return 0;
    }
    return 1;
}

uint32_t TRV_GetAbsVersion(const char* version)
{
    if (!version)
        return 0;
    static constexpr uint32_t kScale[3] = {10000, 100, 1};
    uint32_t result = 0;
    const char* p = version;
    for (uint32_t part = 0; part < 3 && *p; ++part) {
        uint32_t value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<uint32_t>(*p - '0');
            if (value > 100000)
                value = 100000;
            ++p;
        }
        result += value * kScale[part];
        while (*p && *p != '.')
            ++p;
        if (*p == '.')
            ++p;
    }
    return result;
}
