/*
 * Tests the rule that compares a file's digest with a given one. Most matching tests write the
 * three bytes "abc" to a temporary file, so the expected digests are the well-known ones for that
 * text. Init prepares the digest by upper-casing it, and evaluation then hashes the file and
 * compares the texts. Unlike a plain miss, a failure while hashing makes the evaluation return 0
 * and leaves a status in the result. The last test moves rules through descriptions, XML and
 * configuration objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "rules/kinds/TRV_SearchRuleHash.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "threads/TRV_Event.h"

namespace {

// The result of Init is not checked here, so a test that is about Init must pass false and make
// the call itself. Operator 0 is Equals and 7 is Not Equal.
std::unique_ptr<TRV_SearchRuleHash> MakeRuleHash(uint32_t type, const char* value, uint32_t op = 0, bool init = true)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRuleHash> rule(static_cast<TRV_SearchRuleHash*>(factory.CreateRule("HASH")));
    if (rule) {
        rule->SetHashType(type);
        rule->SetValue(value);
        rule->SetOperator(op);
        if (init)
            rule->Init(nullptr, nullptr, nullptr, nullptr);
    }
    return rule;
}

}  // namespace

TEST(SearchRuleHash, CreatedByTheFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(41u));
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->GetRuleName(), "HASH");
    auto* hash = static_cast<TRV_SearchRuleHash*>(rule.get());
    // A new rule is set to type 2, MD5, before any setter runs.
    EXPECT_EQ(hash->GetHashType(), 2u);
    EXPECT_EQ(hash->GetOperator(), 0u);
    EXPECT_EQ(hash->GetValue(), nullptr);
}

TEST(SearchRuleHash, EachTypeOnAFile)
{
    TempDir dir;
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("abc.txt", "abc")));
    struct Case {
        uint32_t type;
        const char* digest;  // written in lower case: Init upper-cases it
        const char* equals;
    };
    // The type numbers have gaps, so a type cannot be checked by its range alone; 3, for one, is
    // refused in a later test.
    const Case cases[] = {
        {0, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "SHA256 Equals: "},
        {1, "a9993e364706816aba3e25717850c26c9cd0d89d", "SHA1 Equals: "},
        {2, "900150983cd24fb0d6963f7d28e17f72", "MD5 Equals: "},
        {5, "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982", "BLAKE2S Equals: "},
        {6, "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d17d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923",
         "BLAKE2B Equals: "},
        {7, "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "SHA512 Equals: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto rule = MakeRuleHash(c.type, c.digest);
        tagTRV_SEARCH_RESULT result;
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
        EXPECT_EQ(result.State, 1u);
        std::string upper(c.digest);
        for (char& ch : upper)
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        EXPECT_STREQ(rule->GetValue(), upper.c_str());
        // The match text is the type name, the operator and the rule's digest. The longest here is
        // BLAKE2B with 16 + 128 = 144 characters, so the cut at 259 does not take effect in these
        // cases.
        EXPECT_EQ(std::string(result.MatchData), (c.equals + upper).substr(0, 259));

        // "00" is too short to equal any of these digests, so Not Equal has to match whatever the
        // type.
        auto other = MakeRuleHash(c.type, "00", 7);
        ASSERT_EQ(Evaluate(*other, &task, &result), 1);
        EXPECT_EQ(result.State, 1u);
        // The tail " Not Equal: 00" is 14 characters long, so finding it at size minus 14 means
        // the text ends with it. It names the rule's value, not the digest of the file.
        EXPECT_EQ(std::string(result.MatchData).find(" Not Equal: 00"), std::string(result.MatchData).size() - 14);
        // The digest is given in lower case again. Without the upper-casing in Init it would
        // differ from the computed one, and Not Equal would wrongly match.
        auto same = MakeRuleHash(c.type, c.digest, 7);
        ASSERT_EQ(Evaluate(*same, &task, &result), 1);
        EXPECT_EQ(result.State, 2u);
    }
}

TEST(SearchRuleHash, ItemsThatNeverMatch)
{
    TempDir dir;
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("abc.txt", "abc")));
    // Without Init a lower-case digest is compared as it is: no EQ match.
    auto notPrepared = MakeRuleHash(2, "900150983cd24fb0d6963f7d28e17f72", 0, false);
    EXPECT_FALSE(Matches(*notPrepared, &task));
    // An empty file or a directory never matches, even under NE.
    auto ne = MakeRuleHash(2, "00", 7);
    TRV_FileTask empty;
    ASSERT_TRUE(LoadTask(&empty, dir.WriteFile("empty.txt", "")));
    EXPECT_FALSE(Matches(*ne, &empty));
    TRV_FileTask directory(TRV_FILE_TASK_DIR_ENTER);
    ASSERT_TRUE(LoadTask(&directory, dir.Path()));
    // The size is set above zero so that the directory is not passed over merely for being empty.
    directory.SetSize(4096);
    EXPECT_FALSE(Matches(*ne, &directory));
    // Only EQ and NE match at all.
    auto contains = MakeRuleHash(2, "900150983CD24FB0D6963F7D28E17F72", 10);
    EXPECT_FALSE(Matches(*contains, &task));
}

TEST(SearchRuleHash, FailuresStopTheEvaluation)
{
    TempDir dir;
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("abc.txt", "abc")));
    tagTRV_SEARCH_RESULT result;
    {
        ReportCapture capture;
        // The unsupported type is reported by the evaluation, and Not Equal does not turn that
        // failure into a match.
        auto rule = MakeRuleHash(3, "00", 7);
        EXPECT_EQ(Evaluate(*rule, &task, &result), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchRuleHash::DoProcess: Unsupported signature type - 3"));
        EXPECT_EQ(result.Status, 100138u);
    }
    {
        TRV_FileTask gone;
        ASSERT_TRUE(LoadTask(&gone, dir.WriteFile("gone.txt", "abc")));
        // The file has to be removed after loading: the task then still describes a file of three
        // bytes, and the error arises when the hasher tries to read it.
        unlink((dir / "gone.txt").c_str());
        auto rule = MakeRuleHash(2, "00", 7);
        EXPECT_EQ(Evaluate(*rule, &gone, &result), 0);
        EXPECT_EQ(result.Status, 100113u);
        EXPECT_STREQ(result.ErrorText, "Cannot Calculate File Signature (Path or file not found)");
        EXPECT_EQ(result.State, 2u);
    }
    {
        // The abort event reaches the hasher.
        TRV_Event abort(1, 1);
        auto rule = MakeRuleHash(2, "00", 7);
        // DoProcess is called directly here, so the result needs a reset by hand; it still holds
        // the status of the missing file.
        result = NewResult();
        EXPECT_EQ(rule->DoProcess(&task, &abort, 0x18, &result), 0);
        EXPECT_EQ(result.Status, 100123u);
    }
    {
        ReportCapture capture;
        auto rule = MakeRuleHash(2, nullptr, 0, false);
        EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_TRUE(capture.Contains("Hash signature is empty."));
    }
}

TEST(SearchRuleHash, DescriptionsAndForms)
{
    struct Case {
        uint32_t type;
        uint32_t op;
        const char* value;
        const char* description;
        const char* xml;
    };
    // The type is written as a number in ht, and op appears only when it is not Equals. Nothing
    // here checks that a value is a real digest, so "ABCD" and even "<x>" pass through. Unlike the
    // match text, the description has no colon.
    const Case cases[] = {
        {2, 0, "ABCD", "MD5 Equals ABCD", "<hash ht='2'>ABCD</hash>"},
        {0, 7, "00FF", "SHA256 Not Equal 00FF", "<hash op='NE' ht='0'>00FF</hash>"},
        {6, 0, "<x>", "BLAKE2B Equals <x>", "<hash ht='6'>&lt;x&gt;</hash>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto rule = MakeRuleHash(c.type, c.value, c.op, false);
        char description[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(description, sizeof(description)), 1);
        EXPECT_STREQ(description, c.description);
        EXPECT_EQ(ExportLine(*rule), c.xml);

        // No case uses type 1 or the value "old", so a field the reader skipped would keep its old
        // content and fail the comparison.
        auto imported = MakeRuleHash(1, "old", 0, false);
        ASSERT_EQ(ImportXml(imported.get(), c.xml), 1);
        EXPECT_EQ(imported->GetHashType(), c.type);
        EXPECT_EQ(imported->GetOperator(), c.op);
        EXPECT_STREQ(imported->GetValue(), c.value);

        auto copy = MakeRuleHash(1, "old", 0, false);
        ASSERT_EQ(CopyThroughConfig(*rule, copy.get()), 1);
        EXPECT_EQ(copy->GetHashType(), c.type);
        EXPECT_EQ(copy->GetOperator(), c.op);
        EXPECT_STREQ(copy->GetValue(), c.value);
    }
    // Without "ht" the type stays as it was.
    auto keeps = MakeRuleHash(7, "x", 0, false);
    ASSERT_EQ(ImportXml(keeps.get(), "<hash op='EQ'>AA</hash>"), 1);
    EXPECT_EQ(keeps->GetHashType(), 7u);

    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleHash(2, nullptr, 0, false)->Serialize(&object), 1);
    EXPECT_EQ(object.IsFieldExists("Value"), 0);
    EXPECT_STREQ(object.GetField("HashType"), "2");
    // Equals is stored as "0" here, while the extension rule leaves its Op field out in that case.
    EXPECT_STREQ(object.GetField("Op"), "0");

    // One capture serves all the failures below. That works because each expected message has its
    // own wording.
    ReportCapture capture;
    auto empty = MakeRuleHash(2, nullptr, 0, false);
    char description[TRV_SEARCH_TEXT_SIZE];
    EXPECT_EQ(empty->BuildDescription(description, sizeof(description)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleHash::BuildDescription: invalid rule value"));
    EXPECT_EQ(ExportLine(*empty), "");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleHash::ExportXml: invalid rule value"));
    EXPECT_EQ(ImportXml(empty.get(), "<hash ht='2'></hash>"), 0);
    EXPECT_TRUE(capture.Contains("Rule HASH: rule value is missing."));
    EXPECT_EQ(ImportXml(empty.get(), "<hash op='GT'>AA</hash>"), 0);
    EXPECT_TRUE(capture.Contains("Unsupported operator type - GT"));
}
