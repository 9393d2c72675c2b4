/*
 * Builds small Windows executables in memory, byte by byte, and checks which version strings can
 * be read back from them. VersionResource nests the blocks of a version resource,
 * PortableExecutable puts headers and one resource section around it, and the tests write the
 * result to a temporary directory for LoadFileInfo. Offsets are worked out by hand, so a change in
 * the size of one part must be carried into the numbers that point past it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TRV_Errors.h"
#include "TRV_ExeVersion.h"
#include "TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

void U16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void U32(Bytes& b, uint32_t v)
{
    U16(b, v & 0xFFFF);
    U16(b, v >> 16);
}

// Overwrites two bytes that are already there; at + 1 must lie inside the buffer, since nothing is
// grown or checked.
void Put16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Counts from the start of b, so the contents of a nested block are aligned only if the block
// itself starts on a multiple of 4 in its parent.
void Pad4(Bytes& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

// UTF-16LE of an ASCII or two-byte UTF-8 text, with its zero.
void Wide(Bytes& b, const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t unit = c;
        if ((c & 0xE0) == 0xC0) {
            // Joins the two bytes of one character and steps past the second: C3 A9 gives (3 << 6)
            // | 0x29 = 0xE9, written as E9 00.
            unit = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
        }
        U16(b, unit);
    }
    U16(b, 0);
}

// A version block: header, key, value, children; the length is patched in.
Bytes VersionBlock(const std::string& key, uint32_t type, const Bytes& value, uint32_t valueLength,
                   const std::vector<Bytes>& children)
{
    Bytes b;
    U16(b, 0);
    U16(b, valueLength);
    U16(b, type);
    Wide(b, key);
    Pad4(b);
    b.insert(b.end(), value.begin(), value.end());
    for (const Bytes& child : children) {
        Pad4(b);
        b.insert(b.end(), child.begin(), child.end());
    }
    // Padding inside the block counts, padding the parent adds after it does not: ProductName with
    // the value Tool is 6 + 24 bytes, padded to 32, plus 10, so 42.
    Put16(b, 0, static_cast<uint32_t>(b.size()));
    return b;
}

Bytes StringEntry(const std::string& name, const std::string& value)
{
    Bytes text;
    Wide(text, value);
    // The length of a text value is given in 16-bit units with the zero, not in bytes: Tool takes
    // 10 bytes and is stored as 5.
    return VersionBlock(name, 1, text, static_cast<uint32_t>(text.size() / 2), {});
}

Bytes VersionResource(const std::vector<std::pair<std::string, std::string>>& strings)
{
    std::vector<Bytes> entries;
    for (const auto& s : strings)
        entries.push_back(StringEntry(s.first, s.second));
    Bytes table = VersionBlock("040904b0", 1, {}, 0, entries);
    Bytes info = VersionBlock("StringFileInfo", 1, {}, 0, {table});
    Bytes fixed(52, 0);
    fixed[0] = 0xBD;
    fixed[1] = 0x04;
    fixed[2] = 0xEF;
    fixed[3] = 0xFE;
    return VersionBlock("VS_VERSION_INFO", 0, fixed, 52, {info});
}

// A PE32 (or PE32+) file with one ".rsrc" section holding a version resource.
std::string PortableExecutable(const Bytes& version, bool pe64)
{
    const uint32_t sectionRva = 0x1000, sectionRaw = 0x400;
    Bytes rsrc;
    // Appends a directory with one numbered entry, 16 + 8 = 24 bytes, so the three calls end at
    // 0x48, where the data entry goes. The high bit of a target marks another directory, and
    // targets count from the start of the section.
    auto directory = [&](uint32_t id, uint32_t target) {
        for (int i = 0; i < 12; ++i)
            rsrc.push_back(0);
        U16(rsrc, 0);
        U16(rsrc, 1);
        U32(rsrc, id);
        U32(rsrc, target);
    };
    directory(16, 0x80000000u | 0x18);      // type RT_VERSION -> name directory
    directory(1, 0x80000000u | 0x30);       // name 1 -> language directory
    directory(0x409, 0x48);                 // language -> data entry
    // Unlike the directory targets, this is an address in the loaded image: the section's 0x1000
    // plus 0x58, the end of the 16-byte data entry.
    U32(rsrc, sectionRva + 0x58);
    U32(rsrc, static_cast<uint32_t>(version.size()));
    U32(rsrc, 0);
    U32(rsrc, 0);
    while (rsrc.size() < 0x58)
        rsrc.push_back(0);
    rsrc.insert(rsrc.end(), version.begin(), version.end());

    Bytes file(0x40, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file[0x3C] = 0x40;
    file.push_back('P');
    file.push_back('E');
    file.push_back(0);
    file.push_back(0);
    const uint32_t optionalSize = pe64 ? 240 : 224;
    // Both kinds get the same value here; they differ in the size, the magic and the directory
    // offset of the optional header.
    U16(file, 0x14C);
    U16(file, 1);
    U32(file, 0);
    U32(file, 0);
    U32(file, 0);
    U16(file, optionalSize);
    U16(file, 0x102);
    Bytes optional(optionalSize, 0);
    Put16(optional, 0, pe64 ? 0x20B : 0x10B);
    const size_t directories = pe64 ? 112 : 96;
    optional[directories - 4] = 16;
    // The resource directory is entry 2 of 8-byte entries, hence + 16. Only the low half of its
    // size is written, so the section must stay below 64 KiB.
    Put16(optional, directories + 16, sectionRva & 0xFFFF);
    Put16(optional, directories + 18, sectionRva >> 16);
    Put16(optional, directories + 20, static_cast<uint32_t>(rsrc.size()));
    file.insert(file.end(), optional.begin(), optional.end());
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    file.insert(file.end(), name, name + 8);
    U32(file, static_cast<uint32_t>(rsrc.size()));
    U32(file, sectionRva);
    U32(file, static_cast<uint32_t>(rsrc.size()));
    U32(file, sectionRaw);
    for (int i = 0; i < 16; ++i)
        file.push_back(0);
    while (file.size() < sectionRaw)
        file.push_back(0);
    file.insert(file.end(), rsrc.begin(), rsrc.end());
    return std::string(file.begin(), file.end());
}

}  // namespace

TEST(TRV_ExeVersion, ReadsVersionStringsOfPe32AndPe32Plus)
{
    TempDir dir;
    Bytes version = VersionResource({{"CompanyName", "Caf\xC3\xA9 Software"},
                                     {"ProductName", "Tool"},
                                     {"FileVersion", "1.2.3.4"},
                                     {"Comments", ""}});
    for (bool pe64 : {false, true}) {
        std::string path = dir.WriteFile(pe64 ? "tool64.exe" : "tool.exe", PortableExecutable(version, pe64));
        TRV_ExeVersion info;
        char value[256];
        uint32_t error = 99;
        ASSERT_TRUE(info.LoadFileInfo(path.c_str(), "CompanyName", value, sizeof(value), &error)) << pe64;
        EXPECT_EQ(error, 0u);
        EXPECT_STREQ(value, "Caf\xC3\xA9 Software");
        ASSERT_TRUE(info.LoadFileInfo(path.c_str(), "ProductName", value, sizeof(value), &error));
        EXPECT_STREQ(value, "Tool");
        EXPECT_STREQ(info.GetField("FileVersion"), "1.2.3.4");
        EXPECT_STREQ(info.GetField("Comments"), "");
        // Two loads have run on this object by now, yet the count is 4: a load does not add to the
        // fields of the one before, and the empty Comments counts as a field.
        EXPECT_EQ(info.GetFieldCount(), 4u);
        EXPECT_FALSE(info.LoadFileInfo(path.c_str(), "LegalCopyright", value, sizeof(value), &error));
        EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
        ASSERT_TRUE(info.LoadFileInfo(path.c_str(), "CompanyName", value, 4, &error));
        EXPECT_STREQ(value, "Caf");
    }
}

TEST(TRV_ExeVersion, OtherFilesHaveNoVersion)
{
    TempDir dir;
    Bytes version = VersionResource({{"ProductName", "Tool"}});
    std::string good = PortableExecutable(version, false);
    // The literal is split because the hex escape would otherwise take the E of ELF as another
    // digit.
    std::string elf = std::string("\x7F" "ELF", 4) + std::string(200, '\0');
    // The two cuts keep a valid start: 0x300 ends before the section data at 0x400, and 40 bytes
    // off the end cut into the version resource.
    const std::string files[] = {elf, "MZ", good.substr(0, 0x300), good.substr(0, good.size() - 40), "#!/bin/sh\n"};
    int i = 0;
    for (const std::string& content : files) {
        std::string path = dir.WriteFile("f" + std::to_string(i++), content);
        TRV_ExeVersion info;
        char value[64] = "x";
        uint32_t error = 0;
        EXPECT_FALSE(info.LoadFileInfo(path.c_str(), "ProductName", value, sizeof(value), &error)) << i;
        EXPECT_EQ(error, TRV_ERR_INVALID_FILE) << i;
        EXPECT_STREQ(value, "");
        EXPECT_EQ(info.GetFieldCount(), 0u);
    }
    TRV_ExeVersion info;
    char value[64];
    uint32_t error = 0;
    // A missing file gives the same code as a string that a good file does not hold.
    EXPECT_FALSE(info.LoadFileInfo((dir / "missing.exe").c_str(), "ProductName", value, sizeof(value), &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
}

TEST(TRV_ExeVersion, BuildPathNamesOwnerAndField)
{
    TRV_ConfigObj root("Root", nullptr);
    auto* info = new TRV_ExeVersion();
    info->SetName("Version");
    ASSERT_TRUE(root.AddField(info));
    char path[64] = "";
    ASSERT_TRUE(info->BuildPath(path, sizeof(path)));
    EXPECT_STREQ(path, "Root/Version");
    TRV_ExeVersion alone;
    alone.SetName("Alone");
    char own[64] = "";
    ASSERT_TRUE(alone.BuildPath(own, sizeof(own)));
    EXPECT_STREQ(own, "Alone");
}
