// The hash signatures engine over a small tree: one record per file (empty
// ones too, with the digest of empty input), the digests of each type,
// unreadable files recorded as errors, and the report file round trip with
// its header.
#include "integrity/TRV_HashManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "digest/TRV_FileSig.h"
#include "digest/TRV_Signature.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives the digest a record should carry, worked out straight from the content without the engine.
// 64 bytes hold the longest digest used here, SHA-512, and its 128 hex digits with the terminator
// fit in the 256 characters of text.
std::string HashTreeDigest(uint32_t type, const std::string& content)
{
    uint8_t digest[64];
    uint32_t length = 0;
    EXPECT_EQ(TRV_CalcBufferSignature(type, content.data(), content.size(), digest, &length), 1);
    char text[256];
    TRV_FormatSignature(digest, length, text, sizeof(text));
    return text;
}

// The members are built in the order of their declaration, and the later ones take the addresses
// of the earlier: m_User points at m_Product and m_Params, m_Operation at m_User. Keep that order
// when adding a member.
class HashManagerTest : public ::testing::Test {
protected:
    HashManagerTest() : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params), m_Operation(&m_User)
    {
        m_Root = m_Dir / "tree";
        // Apart from one large and one empty file, the names are the hard part: blanks inside and
        // in front, a line break, and a bare star, which Records also uses as its mark for an
        // unread file.
        m_Files = {{"a.txt", std::string(300000, 'a')},
                   {"empty", ""},
                   {"sub/with blank", "blank"},
                   {"sub/*", "star"},
                   {"sub/line\nbreak", "nl"},
                   {"sub/ lead", "lead"}};
        for (const auto& [name, content] : m_Files) {
            // Makes the tree's root as well as "sub"; a directory that already exists is no error.
            // The temporary stream below closes at the end of its statement, so the content is on
            // disk before the engine starts.
            fs::create_directories(fs::path(m_Root + "/" + name).parent_path());
            std::ofstream(m_Root + "/" + name, std::ios::binary) << content;
        }
        m_Dirs.AddItemToTail(0u, m_Root.c_str());
        // With several streams the order of the records is not fixed, so the tests look them up by
        // name.
        m_Operation.GetProcessOptions()->SetStreamCount(3);
    }

    // Runs the engine; the records by full name.
    std::map<std::string, std::string> Run(TRV_HashManager* manager)
    {
        std::map<std::string, std::string> records;
        // Init must come before the start, and the report is read only after Wait and StopProcess,
        // when the run is over. The map returned holds copies, so it stays valid once the manager
        // is gone.
        EXPECT_EQ(manager->Init(&m_Operation, {&m_Dirs, nullptr, 0}), 1);
        EXPECT_EQ(manager->StartProcess(), 1);
        EXPECT_EQ(manager->Wait(TRV_INFINITE), TRV_WAIT_OBJECT);
        EXPECT_EQ(manager->StopProcess(0), 1);
        return Records(manager->GetHashReport());
    }

    // Works on a manager's report and on one loaded from a file alike, which lets the round trip
    // compare two maps. Records of the same full name would fall into one entry and show up as a
    // map that is too small.
    static std::map<std::string, std::string> Records(TRV_HashReport* report)
    {
        std::map<std::string, std::string> records;
        for (uint32_t i = 0; i < report->GetSignatureCount(); ++i) {
            tagTRV_HASH_SIGNATURE* record = nullptr;
            EXPECT_EQ(report->GetSignature(i, &record), 1);
            char name[TRV_MAX_PATH];
            char digest[256] = "";
            EXPECT_EQ(report->BuildFullName(record, name, sizeof(name)), 1);
            if (record->Status == 1)
                TRV_HashBuildSignatureString(record, report->GetSignatureType(), digest, sizeof(digest));
            records[name] = record->Status == 1 ? digest : "*";
        }
        return records;
    }

    TempDir m_Dir;
    std::string m_Root;
    std::map<std::string, std::string> m_Files;
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
    TRV_HashOperation m_Operation;
    TRV_List<uint32_t> m_Dirs;
};

}  // namespace

TEST_F(HashManagerTest, EveryFileGetsTheDigestOfItsType)
{
    for (uint32_t type : {TRV_SIG_SHA256, TRV_SIG_SHA1, TRV_SIG_MD5, TRV_SIG_BLAKE2S, TRV_SIG_BLAKE2B, TRV_SIG_SHA512}) {
        SCOPED_TRACE(TRV_GetSignatureName(type));
        // The settings hold SHA-256, SHA-1, MD5 and SHA-512; the run's
        // parameter names any type the engine offers.
        m_Params.Clear();
        // Added before the manager is built and initialised. The Clear above drops the type of the
        // previous pass, so a single signature_type field is in force.
        m_Params.AddField("signature_type", TRV_GetSignatureName(type), 0);
        TRV_HashManager manager(&m_Product, &m_User, &m_Params);
        const auto records = Run(&manager);
        EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED) << manager.GetStatusString();
        // Equal sizes together with a lookup of each name below prove that the two sets of names
        // are the same. It is an ASSERT because at() throws on a name that is absent.
        ASSERT_EQ(records.size(), m_Files.size());
        for (const auto& [name, content] : m_Files)
            EXPECT_EQ(records.at(m_Root + "/" + name), HashTreeDigest(type, content)) << name;
        EXPECT_EQ(manager.GetTotalFiles(), m_Files.size());
    }
    // The keyword in any case; CRC32 is refused.
    m_Params.Clear();
    m_Params.AddField("signature_type", "md5", 0);
    TRV_HashManager md5(&m_Product, &m_User, &m_Params);
    EXPECT_EQ(Run(&md5).at(m_Root + "/empty"), HashTreeDigest(TRV_SIG_MD5, ""));
    m_Params.Clear();
    m_Params.AddField("signature_type", "CRC32", 0);
    TRV_HashManager crc(&m_Product, &m_User, &m_Params);
    // The refusal comes from Init already, so nothing is started here.
    EXPECT_EQ(crc.Init(&m_Operation, {&m_Dirs, nullptr, 0}), 0);
}

TEST_F(HashManagerTest, UnreadableFileIsAnErrorRecord)
{
    // Root is not bound by the permission bits, so a mode of 0 would not make the file unreadable.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    chmod((m_Root + "/a.txt").c_str(), 0);
    TRV_HashManager manager(&m_Product, &m_User, &m_Params);
    const auto records = Run(&manager);
    // The mode goes back before the checks, so a failing check cannot leave the file locked.
    chmod((m_Root + "/a.txt").c_str(), 0644);
    EXPECT_EQ(records.at(m_Root + "/a.txt"), "*");
    // One bad file does not stop the run: it still completes, with a status of its own that tells
    // of errors.
    EXPECT_EQ(manager.GetErrorFiles(), 1u);
    EXPECT_EQ(manager.GetProcessStatus(), TRV_STATUS_COMPLETED_WITH_ERRORS);
}

// The report file keeps the records (odd names included) and the header.
TEST_F(HashManagerTest, ReportFileRoundTripsRecordsAndHeader)
{
    // No signature_type is given here, so the type comes from the settings; SHA-256 is expected
    // below.
    TRV_HashManager manager(&m_Product, &m_User, &m_Params);
    const auto records = Run(&manager);
    TRV_HashReport* report = manager.GetHashReport();
    const std::string path = m_Dir / "hash.qrp";
    uint32_t error = 0;
    ASSERT_EQ(report->Save(path.c_str(), nullptr, nullptr, &error), 1) << error;
    TRV_HashReport loaded(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(loaded.Load(path.c_str(), 1, nullptr, &error), 1) << error;
    // Compares names and digests at once, so the name with the line break must come back unchanged
    // from the file.
    EXPECT_EQ(Records(&loaded), records);
    EXPECT_EQ(loaded.GetSignatureType(), TRV_SIG_SHA256);
    EXPECT_STREQ(loaded.GetDate(), report->GetDate());
    EXPECT_STREQ(loaded.GetReportTitle(), "Hash Signatures Report");
    EXPECT_EQ(loaded.GetTotalFiles(), m_Files.size());
    TRV_Field* field = nullptr;
    ASSERT_EQ(loaded.GetResults()->GetFieldByName("Total Files", &field), 1);
    EXPECT_STREQ(field->GetValue(), std::to_string(m_Files.size()).c_str());

    // A file of the older form: no header, names as they are.
    const std::string old = m_Dir / "old.qrp";
    // Directory 0 is /data, and both records are joined to it on loading. The one with a digest
    // comes back as "/data/name with blanks", the blanks being part of the name, and the one with
    // a star as "/data/gone" without a digest.
    std::ofstream(old) << "SOH\n0 /data\nEOH\n0 2\n1 0 0 " << HashTreeDigest(TRV_SIG_SHA256, "")
                       << " name with blanks\n0 0 1 * gone\n";
    TRV_HashReport older(&m_Product, &m_User, &m_Params);
    ASSERT_EQ(older.Load(old.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(Records(&older), (std::map<std::string, std::string>{
                                   {"/data/gone", "*"}, {"/data/name with blanks", HashTreeDigest(TRV_SIG_SHA256, "")}}));
}
