/*
 * Finds the version resource of a PE file and turns its strings into fields of the object.
 * LoadFileInfo runs three steps in order: FindVersionResource follows the headers, the section
 * table and the resource tree to a file offset and size, ReadAt loads those bytes, and
 * ParseVersion walks the nested blocks in memory. Only headers, tables and the resource itself are
 * read. Multi-byte values are taken through Bytes, which checks them against the data held.
 */
#include "TRV_ExeVersion.h"

#include <cstring>
#include <string>
#include <vector>

#include "TRV_Errors.h"
#include "TRV_File.h"
#include "TRV_String.h"

namespace {

constexpr uint32_t kResourceVersion = 16;
constexpr uint32_t kMaxVersionResource = 1024 * 1024;

// Little-endian reads from a vector held by reference, so the vector must outlive the object. A
// read that does not fit gives 0.
class Bytes {
public:
    explicit Bytes(const std::vector<uint8_t>& data) : m_Data(data) {}
    bool Has(uint64_t at, uint64_t length) const { return at + length <= m_Data.size(); }
    uint32_t U16(uint64_t at) const { return Has(at, 2) ? m_Data[at] | (m_Data[at + 1] << 8) : 0; }
    uint32_t U32(uint64_t at) const { return Has(at, 4) ? U16(at) | (U16(at + 2) << 16) : 0; }
    const std::vector<uint8_t>& Data() const { return m_Data; }

private:
    const std::vector<uint8_t>& m_Data;
};

// A short read is a failure, so callers may use the whole length afterwards. The buffer is
// allocated first, so lengths need a bound.
bool ReadAt(TRV_File& file, uint64_t position, uint32_t length, std::vector<uint8_t>* out)
{
    uint32_t error = 0;
    uint32_t count = 0;
    out->assign(length, 0);
    return file.Seek(position, &error) && file.Read(out->data(), length, &count, &error) && count == length;
}

// UTF-16LE (count units, stops at a zero) to UTF-8.
std::string FromUtf16(const std::vector<uint8_t>& data, uint64_t at, uint64_t units)
{
    std::string out;
    Bytes bytes(data);
    for (uint64_t i = 0; i < units && bytes.Has(at + 2 * i, 2); ++i) {
        uint32_t c = bytes.U16(at + 2 * i);
        if (c == 0)
            break;
        // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600, and the extra ++i steps over the low half.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            uint32_t low = bytes.U16(at + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// One block of a version resource: length, value length, type, key, where
// its value and its children start, and where it ends.
struct Block {
    uint32_t ValueLength = 0;
    uint32_t Type = 0;
    std::string Key;
    uint64_t Value = 0;
    uint64_t Children = 0;
    uint64_t End = 0;
};

// Rounds up to a multiple of 4: 38 becomes 40, and 40 stays. Offsets count from the start of the
// resource, not of the block.
uint64_t Align4(uint64_t offset)
{
    return (offset + 3) & ~uint64_t(3);
}

// Parses the block at offset at, which may not pass limit, the end of the enclosing block. For the
// key VS_VERSION_INFO the 15 units fill bytes 6 to 35, the zero ends at 38, the value starts at
// 40, and a binary value of 52 bytes puts the children at 92. Value and Children may lie beyond
// End, so callers compare them with it.
bool ReadBlock(const std::vector<uint8_t>& data, uint64_t at, uint64_t limit, Block* block)
{
    Bytes bytes(data);
    if (!bytes.Has(at, 6))
        return false;
    const uint32_t length = bytes.U16(at);
    // The minimum of 6 puts End beyond at, so the loops that step from block to block move
    // forward.
    if (length < 6 || at + length > limit)
        return false;
    block->ValueLength = bytes.U16(at + 2);
    block->Type = bytes.U16(at + 4);
    uint64_t key = at + 6;
    uint64_t keyEnd = key;
    while (keyEnd + 2 <= at + length && bytes.U16(keyEnd) != 0)
        keyEnd += 2;
    block->Key = FromUtf16(data, key, (keyEnd - key) / 2);
    block->Value = Align4(keyEnd + 2);
    // Text values count UTF-16 units, binary values bytes.
    uint64_t valueBytes = block->Type == 1 ? 2ull * block->ValueLength : block->ValueLength;
    block->Children = Align4(block->Value + valueBytes);
    block->End = at + length;
    return true;
}

// Collects the strings of every string table of the VS_VERSIONINFO block.
bool ParseVersion(const std::vector<uint8_t>& data, TRV_ConfigObj* object)
{
    Block root;
    if (!ReadBlock(data, 0, data.size(), &root) || root.Key != "VS_VERSION_INFO")
        return false;
    bool found = false;
    for (uint64_t at = root.Children; at < root.End;) {
        Block info;
        if (!ReadBlock(data, at, root.End, &info))
            break;
        if (info.Key == "StringFileInfo") {
            for (uint64_t t = Align4(info.Value); t < info.End;) {
                Block table;
                if (!ReadBlock(data, t, info.End, &table))
                    break;
                for (uint64_t s = table.Children; s < table.End;) {
                    Block entry;
                    if (!ReadBlock(data, s, table.End, &entry))
                        break;
                    if (!entry.Key.empty() && !object->IsFieldExists(entry.Key.c_str())) {
                        // The declared length only tells whether there is a value; the text runs
                        // to its first zero or the block's end, so a length counted in bytes
                        // instead of units changes nothing.
                        std::string value = entry.ValueLength && entry.Value < entry.End
                                                ? FromUtf16(data, entry.Value, (entry.End - entry.Value) / 2)
                                                : "";
                        object->AddField(entry.Key.c_str(), value.c_str(), 0);
                        found = true;
                    }
                    s = Align4(entry.End);
                }
                t = Align4(table.End);
            }
        }
        at = Align4(info.End);
    }
    return found;
}

// The file offset of the version resource and its size.
bool FindVersionResource(TRV_File& file, uint64_t* offset, uint32_t* size)
{
    std::vector<uint8_t> head;
    if (!ReadAt(file, 0, 64, &head) || head[0] != 'M' || head[1] != 'Z')
        return false;
    const uint32_t peOffset = Bytes(head).U32(0x3C);
    std::vector<uint8_t> pe;
    if (!ReadAt(file, peOffset, 24, &pe) || memcmp(pe.data(), "PE\0\0", 4) != 0)
        return false;
    Bytes coff(pe);
    const uint32_t sections = coff.U16(6);
    const uint32_t optionalSize = coff.U16(20);
    std::vector<uint8_t> optional;
    if (optionalSize < 2 || !ReadAt(file, peOffset + 24, optionalSize, &optional))
        return false;
    Bytes opt(optional);
    const uint32_t magic = opt.U16(0);
    // The data directories start at 112 in a PE32+ optional header (0x20B) and at 96 in PE32
    // (0x10B), with their count in the 4 bytes before. Resources are entry 2, so the count must be
    // at least 3; in PE32+ that entry lies at 112 + 16 = 128.
    const uint32_t directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
    if (!directories || !opt.Has(directories - 4, 4) || opt.U32(directories - 4) < 3 ||
        !opt.Has(directories + 2 * 8, 8))
        return false;
    const uint32_t resourceRva = opt.U32(directories + 2 * 8);
    if (!resourceRva || sections == 0 || sections > 96)
        return false;
    std::vector<uint8_t> table;
    if (!ReadAt(file, peOffset + 24 + optionalSize, sections * 40, &table))
        return false;
    Bytes sec(table);
    // Maps a memory address (RVA) to a file offset through the section holding it. With a section
    // at 0x4000 whose data starts at 0x2600 in the file, 0x4120 maps to 0x2600 + 0x120 = 0x2720.
    auto toOffset = [&](uint32_t rva, uint64_t* out) {
        for (uint32_t i = 0; i < sections; ++i) {
            const uint32_t va = sec.U32(i * 40 + 12);
            uint32_t span = sec.U32(i * 40 + 8);
            const uint32_t raw = sec.U32(i * 40 + 16);
            if (sec.U32(i * 40 + 20) == 0 && raw == 0)
                continue;
            if (span < raw)
                span = raw;
            if (rva >= va && rva - va < span) {
                *out = static_cast<uint64_t>(sec.U32(i * 40 + 20)) + (rva - va);
                return true;
            }
        }
        return false;
    };
    uint64_t base = 0;
    if (!toOffset(resourceRva, &base))
        return false;
    // Three levels: type (RT_VERSION), name (the first), language (the first).
    uint64_t directory = base;
    for (int level = 0; level < 3; ++level) {
        std::vector<uint8_t> header;
        if (!ReadAt(file, directory, 16, &header))
            return false;
        Bytes h(header);
        const uint32_t entries = h.U16(12) + h.U16(14);
        if (entries == 0 || entries > 4096)
            return false;
        std::vector<uint8_t> list;
        if (!ReadAt(file, directory + 16, entries * 8, &list))
            return false;
        Bytes l(list);
        int64_t chosen = -1;
        for (uint32_t i = 0; i < entries; ++i) {
            // The high bit marks an entry identified by name, so the type level accepts only the
            // plain number 16.
            if (level > 0 || (!(l.U32(i * 8) & 0x80000000u) && l.U32(i * 8) == kResourceVersion)) {
                chosen = i;
                break;
            }
        }
        if (chosen < 0)
            return false;
        const uint32_t target = l.U32(chosen * 8 + 4);
        // A high bit in the target means another directory, its offset counted from base. The
        // first two levels must lead to one and the third must not, so the walk ends after three
        // levels even if directories point back at each other.
        if (level < 2) {
            if (!(target & 0x80000000u))
                return false;
            directory = base + (target & 0x7FFFFFFFu);
        } else {
            if (target & 0x80000000u)
                return false;
            std::vector<uint8_t> entry;
            if (!ReadAt(file, base + target, 16, &entry))
                return false;
            // Unlike the offsets in the tree, the data entry gives an RVA, so it is mapped through
            // the sections again.
            Bytes e(entry);
            *size = e.U32(4);
            return *size > 0 && *size <= kMaxVersionResource && toOffset(e.U32(0), offset);
        }
    }
    return false;
}

}  // namespace

TRV_ExeVersion::TRV_ExeVersion() = default;

TRV_ExeVersion::~TRV_ExeVersion() = default;

// When only the requested value is missing the fields stay loaded, and the caller can still read
// the others; a null valueName ends that way too. After a failed open or parse the object is
// empty.
int TRV_ExeVersion::LoadFileInfo(const char* path, const char* valueName, char* buffer, uint32_t capacity,
                                 uint32_t* error)
{
    if (buffer && capacity)
        buffer[0] = '\0';
    Clear();
    uint32_t code = 0;
    TRV_File file;
    if (!path || !file.Open(path, TRV_FILE_OPEN_READ_ONLY, &code)) {
        if (error)
            *error = path ? code : TRV_ERR_INVALID_PARAM;
        return 0;
    }
    uint64_t offset = 0;
    uint32_t size = 0;
    std::vector<uint8_t> resource;
    if (!FindVersionResource(file, &offset, &size) || !ReadAt(file, offset, size, &resource) ||
        !ParseVersion(resource, this)) {
        Clear();
        if (error)
            *error = TRV_ERR_INVALID_FILE;
        return 0;
    }
    const char* value = valueName ? GetField(valueName) : nullptr;
    if (!value) {
        if (error)
            *error = TRV_ERR_NOT_FOUND;
        return 0;
    }
    if (buffer && capacity)
        TRV_StrnCpy(buffer, value, capacity);
    if (error)
        *error = 0;
    return 1;
}
