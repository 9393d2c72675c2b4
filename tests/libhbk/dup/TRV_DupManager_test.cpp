/*
 * Runs the duplicate search on real files in a temporary directory and compares the report with
 * the sets the files must give. Helpers generate repeatable content, write the trees and turn a
 * report into sorted relative paths. A run goes through Init with the input lists, StartProcess,
 * Wait and StopProcess, and the tests read the report and the counters after that last step. Other
 * tests call single steps directly: the signature setters, ProcessTask for one file, a cancel
 * right after the start, and the status rows of a manager that never ran.
 */
#include "dup/TRV_DupManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "digest/TRV_FileSig.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "libhbk/DupTestSupport.h"
#include "settings/TRV_DupOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Content of n bytes from a seed; change puts a different byte at offset.
std::string Bytes(size_t n, char seed, size_t change = std::string::npos)
{
    std::string data(n, '\0');
    // The content depends only on n and seed, so two calls with the same arguments give equal
    // files. The i / 13 term breaks the 256-byte period that i * 7 alone would have in a byte.
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<char>(seed + i * 7 + i / 13);
    // The default offset is larger than any n and changes nothing. XOR with a nonzero value always
    // gives a different byte, so one changed offset is enough to make two files differ.
    if (change < n)
        data[change] ^= 0x55;
    return data;
}

// The path must be relative: joined to the root, an absolute path would replace it. Missing parent
// directories are created, the root included.
void Write(const std::string& root, const std::string& path, const std::string& content)
{
    fs::path full = fs::path(root) / path;
    fs::create_directories(full.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the whole content is
    // written before a scan starts.
    std::ofstream(full, std::ios::binary) << content;
}

// Sets as sorted lists of paths relative to the root, the sets sorted.
std::vector<std::vector<std::string>> Sets(TRV_DupReport* report, const std::string& root)
{
    std::vector<std::vector<std::string>> sets;
    for (auto* node = report->GetSetList()->GetHead(); node; node = node->m_Next) {
        std::vector<std::string> files;
        for (auto* f = node->m_Item->GetFileList()->GetHead(); f; f = f->m_Next) {
            // A file record holds only a path id and a name; the directory text comes from the
            // report's path hash.
            std::string path = std::string(report->GetPathHash()->GetPath(f->m_Item->GetPathId())) + "/" +
                               f->m_Item->GetName();
            // Cuts the root and the slash after it, so the root must not end in a slash: with the
            // root /tmp/t, /tmp/t/a/one.bin becomes a/one.bin.
            files.push_back(path.substr(root.size() + 1));
        }
        std::sort(files.begin(), files.end());
        sets.push_back(files);
    }
    // With both levels sorted, the comparison does not depend on the scan order or on the report's
    // own order of sets.
    std::sort(sets.begin(), sets.end());
    return sets;
}

// Content whose CRC-32 is 0: the data followed by the four bytes that
// bring the checksum register to that value.
std::string WithZeroCrc(std::string data)
{
    // The forward table of the reflected CRC-32, and its inverse by top byte. The 256 entries have
    // distinct top bytes, so each slot of the inverse is filled exactly once.
    uint32_t table[256];
    uint8_t top[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
        top[c >> 24] = static_cast<uint8_t>(i);
    }
    // The usual CRC-32 start value; the loop brings the register to its state after the data,
    // before the final inversion.
    uint32_t reg = 0xFFFFFFFFu;
    for (unsigned char b : data)
        reg = (reg >> 8) ^ table[(reg ^ b) & 0xFF];
    // The register after four more bytes depends only on the table indexes
    // they select: find those backwards from the wanted final register.
    uint8_t index[4];
    uint32_t want = 0xFFFFFFFFu;  // the final value 0, before the last inversion
    // A step computes (reg >> 8) ^ table[index], and the shifted register has a zero top byte. The
    // top byte of the result is therefore that of the table entry and gives away the index.
    // Undoing the step leaves the lowest byte unknown, but the four rounds read only top bytes
    // that are still known.
    for (int i = 3; i >= 0; --i) {
        index[i] = top[want >> 24];
        want = (want ^ table[index[i]]) << 8;
    }
    for (int i = 0; i < 4; ++i) {
        // Picks the byte that, combined with the register's low byte, selects the wanted table
        // entry. The result is four bytes longer than the input: 300 bytes become 304.
        data.push_back(static_cast<char>((reg ^ index[i]) & 0xFF));
        reg = (reg >> 8) ^ table[index[i]];
    }
    return data;
}

// m_User takes the addresses of m_Product and m_Params, so both must be declared before it.
class DupManagerTest : public ::testing::Test {
protected:
    DupManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params) {}

    // Runs one complete search over the fixture's directory. The status must be completed once the
    // thread has ended; expectedStatus is compared only after StopProcess(0), which closes the run
    // without canceling it. A failed ASSERT leaves this method only, not the test that called it.
    void Run(TRV_DupManager* manager, const TRV_DupOperation& operation, uint32_t expectedStatus = TRV_STATUS_COMPLETED)
    {
        // Some tests call this several times; without the clearing the directory would be listed
        // once more on every run.
        m_Dirs.Clear();
        m_Dirs.AddItemToTail(0u, m_Dir.Path().c_str());
        ASSERT_EQ(manager->Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager->StartProcess(), 1);
        ASSERT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->GetProcessStatus(), TRV_STATUS_COMPLETED);
        ASSERT_EQ(manager->StopProcess(0), 1);
        EXPECT_EQ(manager->GetProcessStatus(), expectedStatus);
    }

    TempDir m_Dir;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_List<uint32_t> m_Dirs;
};

}  // namespace

// Generated trees and the sets they must give, with one and with several
// hashing threads.
TEST_F(DupManagerTest, TreesGiveExactlyTheExpectedSets)
{
    using Sets_t = std::vector<std::vector<std::string>>;
    // Make fills the root it is given. Expected must be sorted as Sets sorts: paths within a set,
    // then the sets.
    struct Case {
        const char* What;
        std::function<void(const std::string&)> Make;
        Sets_t Expected;
    };
    // The cases capture this by reference, so it has to outlive them.
    const std::string big = Bytes(50000, 'a');
    const Case cases[] = {
        {"equal files in several directories",
         [&](const std::string& r) {
             // Three equal files and one of the same size with other content: size alone would put
             // all four into one set.
             Write(r, "a/one.bin", big);
             Write(r, "b/c/two.bin", big);
             Write(r, "d/three.bin", big);
             Write(r, "d/other.bin", Bytes(50000, 'b'));
         },
         {{"a/one.bin", "b/c/two.bin", "d/three.bin"}}},
        {"hard links are one file",
         [&](const std::string& r) {
             // The two names of the linked file count once, so it forms a set of two with
             // z/copy.bin, not of three. The linked file under lonely has no real copy and gives
             // no set.
             Write(r, "x/orig.bin", big);
             fs::create_directories(r + "/y");
             fs::create_hard_link(r + "/x/orig.bin", r + "/y/link.bin");
             Write(r, "lonely/a.bin", Bytes(3000, 'q'));
             fs::create_directories(r + "/lonely2");
             fs::create_hard_link(r + "/lonely/a.bin", r + "/lonely2/b.bin");
             Write(r, "z/copy.bin", big);
         },
         // Which name of the linked file is kept depends on the scan order.
         {{"x/orig.bin", "z/copy.bin"}}},
        {"zero-length files are never compared",
         [&](const std::string& r) {
             Write(r, "e1", "");
             Write(r, "e2", "");
             Write(r, "sub/e3", "");
         },
         {}},
        {"equal size and head, different later",
         [&](const std::string& r) {
             // All four have 20,000 bytes and the same beginning. h2 differs at offset 15,000 and
             // h3 only in its last byte, so a comparison that ended early would put them into the
             // set.
             Write(r, "h1.bin", Bytes(20000, 'c'));
             Write(r, "h2.bin", Bytes(20000, 'c', 15000));
             Write(r, "h3.bin", Bytes(20000, 'c', 19999));
             Write(r, "h4.bin", Bytes(20000, 'c'));
         },
         {{"h1.bin", "h4.bin"}}},
        {"exactly the minimum length and one byte more",
         [&](const std::string& r) {
             // m/c differs inside its 1,024 bytes. n/c differs at offset 1,024, the single byte
             // beyond that length, so it is told apart only if that last byte is read.
             Write(r, "m/a", Bytes(1024, 'm'));
             Write(r, "m/b", Bytes(1024, 'm'));
             Write(r, "m/c", Bytes(1024, 'm', 1000));
             Write(r, "n/a", Bytes(1025, 'n'));
             Write(r, "n/b", Bytes(1025, 'n'));
             Write(r, "n/c", Bytes(1025, 'n', 1024));
         },
         {{"m/a", "m/b"}, {"n/a", "n/b"}}},
        {"names with blanks, quotes, commas, newlines and invalid UTF-8",
         [&](const std::string& r) {
             // Equal content puts all five names into one set, so each unusual name must come back
             // from the report byte for byte.
             Write(r, "with blank/ lead", "same text");
             Write(r, "q\"uote/it's", "same text");
             Write(r, "comma,dir/a,b", "same text");
             Write(r, "nl/new\nline", "same text");
             Write(r, "bad/\xff\xfe", "same text");
             Write(r, "tiny/x", "z");
             Write(r, "tiny/y", "z");
         },
         {{"bad/\xff\xfe", "comma,dir/a,b", "nl/new\nline", "q\"uote/it's",
           "with blank/ lead"},
          {"tiny/x", "tiny/y"}}},
        {"files whose checksum is 0",
         [&](const std::string& r) {
             // z1 and z2 have checksum 0 over all their 304 bytes. In y1 and y2 the first 1,020 +
             // 4 = 1,024 bytes have it, with 3,000 more bytes behind them. A checksum of 0 counts
             // as a value like any other, and both pairs must be found.
             const std::string zero = WithZeroCrc(Bytes(300, 'z'));
             Write(r, "z1", zero);
             Write(r, "z2", zero);
             const std::string zeroHead = WithZeroCrc(Bytes(1020, 'y')) + Bytes(3000, 'w');
             Write(r, "y1", zeroHead);
             Write(r, "y2", zeroHead);
         },
         {{"y1", "y2"}, {"z1", "z2"}}},
        {"a single file of a size is no candidate",
         [&](const std::string& r) {
             // The 777-byte file has no partner of its size; the two files of 778 bytes share the
             // size but not the content.
             Write(r, "only", Bytes(777, 'o'));
             Write(r, "two/a", Bytes(778, 'p'));
             Write(r, "two/b", Bytes(778, 'r'));
         },
         {}},
    };
    for (uint32_t streams : {1u, 4u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.What) + " streams " + std::to_string(streams));
            // The fixture's directory is the input: refill it per case.
            fs::remove_all(m_Dir.Path());
            // remove_all deletes the directory itself as well, so it must exist again before the
            // case fills it.
            fs::create_directories(m_Dir.Path());
            c.Make(m_Dir.Path());
            TRV_DupOperation operation(&m_User);
            operation.InitDefaultOptions();
            // Cleared after the defaults are set, so that no directory they may name can hide the
            // test's tree.
            operation.GetExcludeDirs()->Clear();
            operation.GetProcessOptions()->SetStreamCount(streams);
            TRV_DupManager manager(nullptr, &m_User, &m_Params);
            Run(&manager, operation);
            Sets_t got = Sets(manager.GetDupReport(), m_Dir.Path());
            for (auto& set : got) {
                for (auto& path : set) {
                    // Either name of the linked file is a correct result, so the link is renamed
                    // to the expected one. The set is sorted again because the new name can belong
                    // elsewhere in the order.
                    if (path == "y/link.bin")
                        path = "x/orig.bin";
                }
                std::sort(set.begin(), set.end());
            }
            EXPECT_EQ(got, c.Expected);
            EXPECT_EQ(manager.GetErrorFiles(), 0u);
        }
    }
}

// A file given as an input of its own inside an input directory is reached
// twice under one path: it is one file, never a duplicate of itself, and a
// real copy of it makes one set of two files.
TEST_F(DupManagerTest, AFileReachedTwiceIsOneFile)
{
    const std::string content = Bytes(6000, 't');
    for (const bool withCopy : {false, true}) {
        SCOPED_TRACE(withCopy);
        fs::remove_all(m_Dir.Path());
        Write(m_Dir.Path(), "a/b.bin", content);
        // Has the size of a/b.bin but other content, so there is a second file of that size even
        // without the copy.
        Write(m_Dir.Path(), "other.bin", Bytes(6000, 'u'));
        if (withCopy)
            Write(m_Dir.Path(), "c/copy.bin", content);
        TRV_DupOperation operation(&m_User);
        operation.InitDefaultOptions();
        operation.GetExcludeDirs()->Clear();
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        // Run passes directories only; here the file list is needed too, so the steps are written
        // out.
        TRV_List<uint32_t> dirs;
        TRV_List<uint32_t> files;
        dirs.AddItemToTail(0u, m_Dir.Path().c_str());
        files.AddItemToTail(0u, (m_Dir / "a/b.bin").c_str());
        ASSERT_EQ(manager.Init(&operation, {&dirs, &files, 0}), 1);
        ASSERT_EQ(manager.StartProcess(), 1);
        ASSERT_EQ(manager.Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        ASSERT_EQ(manager.StopProcess(0), 1);
        using Sets_t = std::vector<std::vector<std::string>>;
        const Sets_t expected = withCopy ? Sets_t{{"a/b.bin", "c/copy.bin"}} : Sets_t{};
        EXPECT_EQ(Sets(manager.GetDupReport(), m_Dir.Path()), expected);
        // Duplicates are the files of a set less its original: two files give one duplicate of
        // 6,000 bytes.
        EXPECT_EQ(manager.GetDupReport()->GetDupFiles(), withCopy ? 1u : 0u);
        EXPECT_EQ(manager.GetDupReport()->GetDupSpace(), withCopy ? content.size() : 0u);
    }
}

// Three equal files of 5,000 bytes, a pair of 100 bytes and an empty file make 6 files with 15,200
// bytes. The duplicates are 2 + 1 = 3 files with 10,000 + 100 = 10,100 bytes.
TEST_F(DupManagerTest, CountersOriginalsAndTheReport)
{
    Write(m_Dir.Path(), "a/1", Bytes(5000, 'a'));
    Write(m_Dir.Path(), "b/2", Bytes(5000, 'a'));
    Write(m_Dir.Path(), "c/3", Bytes(5000, 'a'));
    Write(m_Dir.Path(), "d/1", Bytes(100, 'd'));
    Write(m_Dir.Path(), "d/2", Bytes(100, 'd'));
    Write(m_Dir.Path(), "empty", "");
    // The oldest file becomes the original.
    const auto old = fs::last_write_time(m_Dir / "b/2") - std::chrono::hours(24);
    // The time is set back a full day because files written moments apart could hardly be told
    // apart by age.
    fs::last_write_time(m_Dir / "b/2", old);
    // One file of the pair owned by another account (when we may give it).
    const bool chowned = chown((m_Dir / "d/2").c_str(), 1, 1) == 0;
    TRV_DupOperation operation(&m_User);
    operation.GetExcludeDirs()->Clear();
    operation.SetProcessUserNames(1);
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    Run(&manager, operation);
    EXPECT_EQ(manager.GetTotalFiles(), 6u);
    EXPECT_EQ(manager.GetTotalSpace(), 15200u);
    EXPECT_EQ(manager.GetDupSets(), 2u);
    EXPECT_EQ(manager.GetDupFiles(), 3u);
    EXPECT_EQ(manager.GetDupSpace(), 10100u);
    EXPECT_EQ(manager.GetProcessedSpace(), 15200u);
    TRV_DupReport* report = manager.GetDupReport();
    ASSERT_EQ(report->GetSetCount(), 2u);
    TRV_DupSet* first = report->GetSetList()->GetHead()->m_Item;
    // The larger set comes first in the list. Its disk space includes the original: 3 × 5,000
    // bytes.
    EXPECT_EQ(first->GetDiskSpace(), 15000u);
    // The signature is text with two hexadecimal digits per byte, so 32 bytes give 64 characters.
    EXPECT_EQ(strlen(first->GetSignature()), 64u);
    ASSERT_NE(first->GetOriginalFile(), nullptr);
    EXPECT_STREQ(first->GetOriginalFile()->GetName(), "2");
    EXPECT_EQ(first->GetSelectedFileCount(), 0u);
    EXPECT_EQ(report->GetDupFiles(), 3u);
    EXPECT_EQ(report->GetTotalFiles(), 6u);
    EXPECT_STREQ(report->GetStatusString(), "Operation Successfully Completed");
    // Every file of a set is credited to its own owner.
    uint32_t credited = 0;
    for (auto* node = report->GetUserList()->GetHead(); node; node = node->m_Next)
        credited += node->m_Item->GetTotalFiles();
    // 3 + 2 files are in sets; the empty file is in none and is credited to nobody.
    EXPECT_EQ(credited, 5u);
    if (chowned) {
        char other[256] = {};
        // The account name for id 1 differs between systems, so it is looked up and not written
        // into the test.
        ASSERT_EQ(TRV_GetUserNameFromId(1, other, sizeof(other)), 1);
        TRV_UserInfo* info = nullptr;
        ASSERT_EQ(report->GetUserList()->GetUserInfo(other, &info), 1);
        EXPECT_EQ(info->GetTotalFiles(), 1u);
        EXPECT_EQ(info->GetTotalSpace(), 100u);
    }
    char line[256];
    ASSERT_EQ(manager.BuildProgressString(line, sizeof(line)), 1);
    // 10,100 / 1,024 = 9.863, shown with two decimals.
    EXPECT_STREQ(line, "Duplicates: 3 Files, 9.86 KB");
}

// The limits shorten the report's list, largest sets first, but not the count of sets found.
TEST_F(DupManagerTest, LimitsOfTheSetList)
{
    // Sets of 2 files: sizes 100, 200, 300, 400.
    for (int i = 1; i <= 4; ++i) {
        Write(m_Dir.Path(), "s" + std::to_string(i) + "/a", Bytes(100 * i, static_cast<char>('a' + i)));
        Write(m_Dir.Path(), "s" + std::to_string(i) + "/b", Bytes(100 * i, static_cast<char>('a' + i)));
    }
    struct Case {
        uint32_t MaxSets;
        uint64_t MinWasted;
        std::vector<uint64_t> Spaces;
    };
    // Set i takes 2 × 100 × i bytes, so the spaces are 200 to 800. A minimum of 700 keeps the
    // 800-byte set, although its duplicate alone has only 400 bytes: the limit is compared with
    // the space of the whole set. A maximum of 0 still leaves the largest set.
    const Case cases[] = {
        {1000, 1, {800, 600, 400, 200}},
        {2, 1, {800, 600}},
        {0, 1, {800}},
        {1000, 700, {800}},
        {1000, 900, {}},
    };
    for (const Case& c : cases) {
        // Each case hands the manager its own parameters in place of the fixture's, so no limit
        // carries over.
        TRV_ConfigObj params("Params", nullptr);
        params.AddField("max_dup_set", c.MaxSets, 0);
        params.AddField("min_wasted_space", c.MinWasted, 0);
        TRV_DupOperation operation(&m_User);
        operation.GetExcludeDirs()->Clear();
        TRV_DupManager manager(nullptr, &m_User, &params);
        Run(&manager, operation);
        std::vector<uint64_t> spaces;
        for (auto* node = manager.GetDupReport()->GetSetList()->GetHead(); node; node = node->m_Next)
            spaces.push_back(node->m_Item->GetDiskSpace());
        EXPECT_EQ(spaces, c.Spaces) << c.MaxSets << " " << c.MinWasted;
        // Stays at 4 in every case, even when the list is empty.
        EXPECT_EQ(manager.GetDupSets(), 4u);
    }
}

TEST_F(DupManagerTest, SignatureTypes)
{
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    struct Case {
        const char* Name;
        uint32_t Code;
        uint32_t Length;
    };
    // Names must match exactly: "sha1" and "CRC32" are not taken as types, yet the call returns 1
    // and selects code 0. As "sha1" follows SHA512 on the same manager, this also shows that an
    // unmatched name resets the type and does not keep the old one.
    const Case cases[] = {{"SHA256", 0, 32}, {"SHA1", 1, 20}, {"MD5", 2, 16}, {"BLAKE2S", 5, 32},
                          {"BLAKE2B", 6, 64}, {"SHA512", 7, 64}, {"sha1", 0, 32}, {"CRC32", 0, 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager.SetSignatureTypeName(c.Name), 1);
        EXPECT_EQ(manager.GetSignatureType(), c.Code) << c.Name;
        EXPECT_EQ(manager.GetSignatureLength(), c.Length) << c.Name;
    }
    ReportCapture capture;
    // Unlike an unmatched name, an invalid code makes the call fail and is reported.
    EXPECT_EQ(manager.SetSignatureType(3), 0);
    EXPECT_TRUE(capture.Contains("Invalid signature type - 3"));
    EXPECT_EQ(manager.GetSignatureType(), 0u);

    // Every type finds the same set.
    Write(m_Dir.Path(), "a", Bytes(3000, 's'));
    Write(m_Dir.Path(), "b", Bytes(3000, 's'));
    Write(m_Dir.Path(), "c", Bytes(300, 't'));
    Write(m_Dir.Path(), "d", Bytes(300, 't'));
    for (uint32_t type : {0u, 1u, 2u, 5u, 6u, 7u}) {
        TRV_DupOperation operation(&m_User);
        operation.GetExcludeDirs()->Clear();
        operation.SetSignatureType(type);
        TRV_DupManager run(nullptr, &m_User, &m_Params);
        Run(&run, operation);
        EXPECT_EQ(run.GetDupReport()->GetSetCount(), 2u) << type;
        // Again two characters per signature byte: 40 for SHA1, 128 for the 64-byte types.
        EXPECT_EQ(strlen(run.GetDupReport()->GetSetList()->GetHead()->m_Item->GetSignature()),
                  run.GetSignatureLength() * 2);
    }
}

// A file that changed since the scan, and one that cannot be read, are
// logged and kept out of every set.
TEST_F(DupManagerTest, ChangedAndUnreadableFilesAreLeftOut)
{
    Write(m_Dir.Path(), "a", Bytes(4000, 'k'));
    Write(m_Dir.Path(), "b", Bytes(4000, 'k'));
    TRV_DupOperation operation(&m_User);
    operation.GetExcludeDirs()->Clear();
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    m_Dirs.AddItemToTail(0u, m_Dir.Path().c_str());
    // The manager is initialized but not started, so ProcessTask can be called from the test's own
    // thread with tasks made by hand.
    ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
    TRV_FileTask task;
    tagTRV_DUP_FILE record{};
    struct Case {
        const char* What;
        std::string Path;
        uint64_t Size;
        uint64_t Modified;
        const char* Message;
    };
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    // The file's real date is needed: only a task that agrees with the disk in both size and date
    // is accepted.
    ASSERT_EQ(TRV_GetFileInfo((m_Dir / "a").c_str(), 0, &info, &error), 1);
    // A null message marks the case that must succeed. The file has 4,000 bytes, so 3,999 stands
    // for a size recorded before it grew.
    const Case cases[] = {
        {"same file", m_Dir / "a", 4000, info.FileDate.ModificationDate, nullptr},
        {"grown since", m_Dir / "a", 3999, info.FileDate.ModificationDate, "File Changed During Search"},
        {"rewritten since", m_Dir / "a", 4000, info.FileDate.ModificationDate - 10000000, "File Changed During Search"},
        {"gone", m_Dir / "missing", 4000, info.FileDate.ModificationDate, "File Access Error"},
    };
    for (const Case& c : cases) {
        // One task serves all cases; the reset comes first so that the status of the previous file
        // does not remain.
        task.Reset(TRV_DUP_TASK_CRC_SIG);
        task.SetFullName(c.Path.c_str());
        task.SetSize(c.Size);
        task.SetModificationDate(c.Modified);
        task.SetUserData(&record);
        // The log grows from case to case, so the count is compared with its value just before the
        // call.
        const uint32_t before = manager.GetProcessLog()->GetErrorCount();
        // The call returns 1 for a failed file too; the failure shows in the task's status and in
        // the log.
        ASSERT_EQ(manager.ProcessTask(0, &task), 1);
        EXPECT_EQ(task.GetStatus(), c.Message ? TRV_FILE_TASK_STATUS_FAILED : TRV_FILE_TASK_STATUS_FILLED) << c.What;
        EXPECT_EQ(manager.GetProcessLog()->GetErrorCount(), before + (c.Message ? 1u : 0u)) << c.What;
        if (c.Message) {
            TRV_ProcessOp* op = nullptr;
            manager.GetProcessLog()->GetOperationList()->GetTailItem(&op);
            ASSERT_NE(op, nullptr);
            EXPECT_NE(std::string(op->GetDescription()).find(c.Message), std::string::npos) << op->GetDescription();
        }
    }
    manager.StopProcess(1);
}

TEST_F(DupManagerTest, StatusRowsCancelAndFailures)
{
    // Equal files spread over ten directories by the last digit: i = 37 becomes d7/f37.
    for (int i = 0; i < 200; ++i)
        Write(m_Dir.Path(), "d" + std::to_string(i % 10) + "/f" + std::to_string(i), Bytes(100, 'x'));
    m_Dirs.AddItemToTail(0u, m_Dir.Path().c_str());
    {
        TRV_DupOperation operation(&m_User);
        operation.GetExcludeDirs()->Clear();
        TRV_DupManager manager(nullptr, &m_User, &m_Params);
        ASSERT_EQ(manager.Init(&operation, {&m_Dirs, nullptr, 0}), 1);
        ASSERT_EQ(manager.SetPerformanceMode(2), 1);
        ASSERT_EQ(manager.StartProcess(), 1);
        // The stop follows the start at once; the total stays below 200 because the scan ends
        // before it has seen every file.
        ASSERT_EQ(manager.StopProcess(1), 1);
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_CANCELED);
        EXPECT_EQ(manager.GetStatusString(), "Operation Canceled");
        EXPECT_LT(manager.GetTotalFiles(), 200u);
        ReportCapture capture;
        EXPECT_EQ(manager.SetPerformanceMode(3), 0);
        EXPECT_TRUE(capture.Contains("TRV_DupManager::SetPerformanceMode: invalid performance mode - 3"));
        // The refused mode leaves the earlier one in place.
        EXPECT_EQ(manager.GetPerformanceMode(), 2u);
    }
    // This manager has neither been initialized nor run, and every row must still give its name
    // and a plain "0".
    TRV_DupManager manager(nullptr, &m_User, &m_Params);
    const char* names[] = {"Total Dirs",      "Total Files",     "Total Space",  "Processed Files", "Processed Space",
                           "Duplicate Files", "Duplicate Space", "Process Time", "Performance",     "Errors"};
    ASSERT_EQ(manager.GetStatusCount(), 10u);
    for (uint32_t i = 0; i < 10; ++i) {
        char name[260], value[260];
        ASSERT_EQ(manager.GetStatusInfo(i, name, value), 1);
        EXPECT_STREQ(name, names[i]);
        EXPECT_STREQ(value, "0");
    }
    char name[260], value[260];
    // Index 10 is one past the last row: the text call fails, while the icon call answers with a
    // fallback.
    EXPECT_EQ(manager.GetStatusInfo(10, name, value), 0);
    EXPECT_STREQ(manager.GetStatusIcon(10), "ask_16px.png");
    EXPECT_STREQ(manager.GetStatusIcon(5), "dup_files_16px.png");

    // No inputs.
    ReportCapture capture;
    TRV_DupOperation operation(&m_User);
    // The directory list is present but empty and the file list is null, so Init has nothing to
    // search and fails.
    TRV_List<uint32_t> none;
    EXPECT_EQ(manager.Init(&operation, {&none, nullptr, 0}), 0);
    EXPECT_TRUE(capture.Contains("No input directories to search."));
}

// Checks the WithZeroCrc helper against the library's own checksum, since the zero-checksum case
// above proves nothing if the helper is wrong.
TEST(DupTestData, ZeroCrcContentHasChecksumZero)
{
    TempDir dir;
    TRV_FileTask task;
    task.SetFullName(dir.WriteFile("zero", WithZeroCrc(std::string(300, 'q'))).c_str());
    TRV_FileSig sig(nullptr);
    // Starts from a nonzero value, so that the 0 read at the end must come from the calculation.
    task.SetCrc(1);
    ASSERT_EQ(sig.CalcCRC(&task), 1);
    EXPECT_EQ(task.GetCrc(), 0u);
}
