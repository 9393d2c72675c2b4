// Test helper: builds small Windows PE images with a VS_VERSIONINFO
// resource (the layout the Windows resource compiler writes), so that the
// version reader and the program classification can be tested without
// shipping foreign binaries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pe_image {

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void Pad4(std::vector<uint8_t>& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// UTF-8 (ASCII and two-byte sequences are enough here) to UTF-16LE with
// its terminator.
inline std::vector<uint8_t> Utf16(const std::string& text)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<unsigned char>(text[i]);
        if (c >= 0xC0 && i + 1 < text.size())
            c = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

// One version block: header, key, value, children (each 4-aligned).
inline std::vector<uint8_t> Block(const std::string& key, uint32_t type, const std::vector<uint8_t>& value,
                                  uint32_t valueLength, const std::vector<std::vector<uint8_t>>& children)
{
    std::vector<uint8_t> b(6, 0);
    std::vector<uint8_t> k = Utf16(key);
    b.insert(b.end(), k.begin(), k.end());
    Pad4(b);
    b.insert(b.end(), value.begin(), value.end());
    for (const auto& child : children) {
        Pad4(b);
        b.insert(b.end(), child.begin(), child.end());
    }
    Put16(b, 0, static_cast<uint32_t>(b.size()));
    Put16(b, 2, valueLength);
    Put16(b, 4, type);
    return b;
}

// The VS_VERSIONINFO resource with one string table holding the entries.
inline std::vector<uint8_t> VersionInfo(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<std::vector<uint8_t>> strings;
    for (const auto& [name, value] : entries) {
        std::vector<uint8_t> v = Utf16(value);
        strings.push_back(Block(name, 1, v, static_cast<uint32_t>(v.size() / 2), {}));
    }
    std::vector<uint8_t> table = Block("040904b0", 1, {}, 0, strings);
    std::vector<uint8_t> stringInfo = Block("StringFileInfo", 1, {}, 0, {table});
    std::vector<uint8_t> translation = {0x09, 0x04, 0xb0, 0x04};
    std::vector<uint8_t> var = Block("Translation", 0, translation, 4, {});
    std::vector<uint8_t> varInfo = Block("VarFileInfo", 1, {}, 0, {var});
    std::vector<uint8_t> fixed(52, 0);
    Put32(fixed, 0, 0xFEEF04BD);
    return Block("VS_VERSION_INFO", 0, fixed, 52, {stringInfo, varInfo});
}

// A PE image (PE32, or PE32+ with wide) with one ".rsrc" section. Without
// entries the image has no resource directory at all.
inline std::vector<uint8_t> Image(const std::vector<std::pair<std::string, std::string>>& entries,
                                  bool wide = false)
{
    const uint32_t optionalSize = wide ? 240 : 224;
    const uint32_t sectionVa = 0x1000;
    const uint32_t rawPointer = 0x200;
    std::vector<uint8_t> resource;
    if (!entries.empty()) {
        resource.assign(0x58, 0);
        // Root: type 16 (version) -> name 1 -> language 0x409 -> data entry.
        Put16(resource, 0x0E, 1);
        Put32(resource, 0x10, 16);
        Put32(resource, 0x14, 0x80000000u | 0x18);
        Put16(resource, 0x18 + 0x0E, 1);
        Put32(resource, 0x18 + 0x10, 1);
        Put32(resource, 0x18 + 0x14, 0x80000000u | 0x30);
        Put16(resource, 0x30 + 0x0E, 1);
        Put32(resource, 0x30 + 0x10, 0x409);
        Put32(resource, 0x30 + 0x14, 0x48);
        std::vector<uint8_t> info = VersionInfo(entries);
        Put32(resource, 0x48, sectionVa + 0x58);
        Put32(resource, 0x4C, static_cast<uint32_t>(info.size()));
        resource.insert(resource.end(), info.begin(), info.end());
        while (resource.size() % 0x200)
            resource.push_back(0);
    }

    std::vector<uint8_t> image(rawPointer, 0);
    image[0] = 'M';
    image[1] = 'Z';
    Put32(image, 0x3C, 0x40);
    image[0x40] = 'P';
    image[0x41] = 'E';
    const size_t coff = 0x44;
    Put16(image, coff, wide ? 0x8664 : 0x14C);
    Put16(image, coff + 2, 1);
    Put16(image, coff + 16, optionalSize);
    const size_t optional = coff + 20;
    Put16(image, optional, wide ? 0x20B : 0x10B);
    const size_t countAt = optional + (wide ? 108 : 92);
    Put32(image, countAt, 16);
    if (!resource.empty()) {
        Put32(image, countAt + 4 + 2 * 8, sectionVa);
        Put32(image, countAt + 4 + 2 * 8 + 4, static_cast<uint32_t>(resource.size()));
    }
    const size_t section = optional + optionalSize;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        image[section + i] = static_cast<uint8_t>(name[i]);
    Put32(image, section + 8, static_cast<uint32_t>(resource.size()));
    Put32(image, section + 12, sectionVa);
    Put32(image, section + 16, static_cast<uint32_t>(resource.size()));
    Put32(image, section + 20, rawPointer);
    image.insert(image.end(), resource.begin(), resource.end());
    return image;
}

inline std::string ImageText(const std::vector<std::pair<std::string, std::string>>& entries,
                             bool wide = false)
{
    std::vector<uint8_t> image = Image(entries, wide);
    return std::string(image.begin(), image.end());
}

}  // namespace pe_image
