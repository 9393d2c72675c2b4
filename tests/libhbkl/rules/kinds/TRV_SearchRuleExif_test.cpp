/*
 * Checks the EXIF rule from creation to storage. Matching tests write a generated JPEG into a
 * temporary directory, load it into a file task and evaluate rules against it, so both the file
 * name and the image content decide the outcome. The other tests need no image: they turn a rule
 * into a description, an XML line or a configuration object, read the last two back into a second
 * rule, and compare. Log messages count as results too, so the error tests hold a capture object
 * while the rule runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileTask.h"
#include "libhbkl/ExifTestImage.h"
#include "rules/kinds/TRV_SearchRuleExif.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"

namespace {

// Goes through the factory by keyword, and the static_cast relies on "EXIF" yielding this class.
// Pass init as false where only the setters, text forms or readers are under test, since the Init
// check here expects success. A null value is passed on as it is.
std::unique_ptr<TRV_SearchRuleExif> MakeRuleExif(uint32_t tag, uint32_t op, const char* value, bool init = true)
{
    // The factory dies at the end of the helper while the returned rule lives on, so the rule must
    // stay usable without it.
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRuleExif> rule(static_cast<TRV_SearchRuleExif*>(factory.CreateRule("EXIF")));
    if (rule) {
        rule->SetTag(tag);
        rule->SetOperator(op);
        rule->SetValue(value);
        if (init) {
            EXPECT_EQ(rule->Init(nullptr, nullptr, nullptr, nullptr), 1);
        }
    }
    return rule;
}

}  // namespace

TEST(SearchRuleExif, CreatedByTheFactory)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    std::unique_ptr<TRV_SearchRule> rule(factory.CreateRule(18u));
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->GetRuleName(), "EXIF");
    auto* exif = static_cast<TRV_SearchRuleExif*>(rule.get());
    // A new rule starts with the all-ones tag, not 0, and with operator 0, which is Equals.
    EXPECT_EQ(exif->GetTag(), 0xFFFFFFFFu);
    EXPECT_EQ(exif->GetOperator(), 0u);
    EXPECT_EQ(exif->GetValue(), nullptr);
    EXPECT_EQ(exif->GetUserConfig(), factory.GetUserConfig());
}

TEST(SearchRuleExif, TagsOfAnImage)
{
    TempDir dir;
    const std::string jpeg = exif_test::MakeJpeg("TestCam", "2021:05:06 07:08:09");
    TRV_FileTask task;
    ASSERT_TRUE(LoadTask(&task, dir.WriteFile("photo.jpg", jpeg)));
    struct Case {
        uint32_t tag;
        uint32_t op;
        const char* value;
        bool match;
    };
    // Operators come in pairs, the second negating the first: 0 and 7 equal, 8 and 9 begin with,
    // 10 and 11 contain, 12 and 13 end with. Comparison respects case, so "testcam" misses
    // "TestCam", and a value longer than the stored text, such as "TestCamera", cannot be its
    // ending.
    const Case cases[] = {
        {271, 0, "TestCam", true},   {271, 0, "testcam", false}, {271, 7, "Other", true},  {271, 7, "TestCam", false},
        {271, 8, "Test", true},      {271, 9, "Test", false},    {271, 9, "Cam", true},    {271, 10, "stC", true},
        {271, 11, "stC", false},     {271, 11, "xyz", true},     {271, 12, "Cam", true},   {271, 13, "Cam", false},
        {271, 12, "TestCamera", false},
        {0x9003, 8, "2021:05", true},
        // An image without the tag never matches, even under a negation.
        {272, 7, "anything", false},
        {272, 11, "anything", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.op) + " " + c.value);
        auto rule = MakeRuleExif(c.tag, c.op, c.value);
        tagTRV_SEARCH_RESULT result;
        ASSERT_EQ(Evaluate(*rule, &task, &result), 1);
        // State 1 is a match and 2 is none; both come with a return value of 1, because a miss is
        // not an error.
        EXPECT_EQ(result.State, c.match ? 1u : 2u);
        if (c.match) {
            // The match text is the whole tag content, not the part that matched: "Test" under
            // operator 8 still reports "TestCam".
            EXPECT_STREQ(result.MatchData, c.tag == 271 ? "TestCam" : "2021:05:06 07:08:09");
        }
    }
    // Without Init the rule reads the image all the same.
    EXPECT_TRUE(Matches(*MakeRuleExif(271, 0, "TestCam", false), &task));
}

TEST(SearchRuleExif, WhichFilesAreRead)
{
    TempDir dir;
    const std::string jpeg = exif_test::MakeJpeg("TestCam", "2021:05:06 07:08:09");
    auto rule = MakeRuleExif(271, 0, "TestCam");
    struct Case {
        const char* name;
        bool match;
    };
    // The same image bytes go under every name, so only the name can change the result. The last
    // extension counts, in either case: "g.jpg.txt" is a txt file, and "jpg" has no extension.
    const Case cases[] = {
        {"a.jpg", true}, {"b.JPG", true}, {"c.jpeg", true}, {"d.jpe", true}, {"e.Jpeg", true},
        {"f.png", false}, {"g.jpg.txt", false}, {"jpg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRV_FileTask task;
        ASSERT_TRUE(LoadTask(&task, dir.WriteFile(c.name, jpeg)));
        EXPECT_EQ(Matches(*rule, &task), c.match);
    }
    TRV_FileTask directory(TRV_FILE_TASK_DIR_ENTER);
    ASSERT_TRUE(LoadTask(&directory, dir.Path()));
    // Forcing the extension to JPG stops the name from ruling the directory out, so the refusal
    // has to come from elsewhere.
    directory.SetFileExt("JPG");
    EXPECT_FALSE(Matches(*MakeRuleExif(271, 7, "x"), &directory));
    TRV_FileTask text;
    ASSERT_TRUE(LoadTask(&text, dir.WriteFile("text.jpg", "no image")));
    // The name passes but the content is no image, so no tag can be read and the negated
    // comparison does not match either.
    EXPECT_FALSE(Matches(*MakeRuleExif(271, 7, "x"), &text));
}

TEST(SearchRuleExif, DescriptionsAndForms)
{
    // In the tag table the field name is the display name and the field value is the tag number.
    // 36867 is entered twice, and the descriptions below expect the name added first.
    TRV_ConfigObj tags("ExifTags", nullptr);
    tags.AddField("Image Width", 40962u, 1);
    tags.AddField("Date Time Original", 36867u, 1);
    tags.AddField("Also 36867", 36867u, 1);
    struct Case {
        uint32_t tag;
        uint32_t op;
        const char* value;
        const char* description;
        const char* xml;
    };
    // Tags are shown and exported in upper-case hex without a prefix: 36867 becomes 9003 and 272
    // becomes 110. The XML leaves op out for Equals and escapes the angle brackets, while the
    // description keeps them as typed.
    const Case cases[] = {
        {36867, 0, "2021:05:06", "EXIF Tag 9003 (Date Time Original) Equals: 2021:05:06", "<exif tag='9003'>2021:05:06</exif>"},
        {40962, 8, "64", "EXIF Tag A002 (Image Width) Begins With: 64", "<exif tag='A002' op='BW'>64</exif>"},
        {272, 11, "Can<on>", "EXIF Tag 110 (Unknown) Not Contain: Can<on>", "<exif tag='110' op='NC'>Can&lt;on&gt;</exif>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto rule = MakeRuleExif(c.tag, c.op, c.value, false);
        // The table sits on the test's stack, so the rule may use it but must not free it.
        rule->SetExifTags(&tags);
        char description[TRV_SEARCH_TEXT_SIZE];
        ASSERT_EQ(rule->BuildDescription(description, sizeof(description)), 1);
        EXPECT_STREQ(description, c.description);
        EXPECT_EQ(ExportLine(*rule), c.xml);

        // Tag 1 and "old" differ from every case, so a reader that left either of them alone would
        // be noticed.
        auto imported = MakeRuleExif(1, 0, "old", false);
        ASSERT_EQ(ImportXml(imported.get(), c.xml), 1);
        EXPECT_EQ(imported->GetTag(), c.tag);
        EXPECT_EQ(imported->GetOperator(), c.op);
        EXPECT_STREQ(imported->GetValue(), c.value);

        auto copy = MakeRuleExif(1, 0, "old", false);
        ASSERT_EQ(CopyThroughConfig(*rule, copy.get()), 1);
        EXPECT_EQ(copy->GetTag(), c.tag);
        EXPECT_EQ(copy->GetOperator(), c.op);
        EXPECT_STREQ(copy->GetValue(), c.value);
    }
    // Without a table every tag is "Unknown".
    auto plain = MakeRuleExif(36867, 0, "x", false);
    char description[TRV_SEARCH_TEXT_SIZE];
    ASSERT_EQ(plain->BuildDescription(description, sizeof(description)), 1);
    EXPECT_STREQ(description, "EXIF Tag 9003 (Unknown) Equals: x");
    EXPECT_STREQ(TRV_SearchRuleExif::GetTagDisplayName(&tags, 40962), "Image Width");
    EXPECT_STREQ(TRV_SearchRuleExif::GetTagDisplayName(&tags, 1), "Unknown");

    TRV_ConfigObj object("Rule", nullptr);
    ASSERT_EQ(MakeRuleExif(271, 0, nullptr, false)->Serialize(&object), 1);
    // A null value leaves the field out instead of writing an empty one. The stored tag is
    // decimal, 271, while the XML form would write 10F.
    EXPECT_EQ(object.IsFieldExists("Value"), 0);
    EXPECT_STREQ(object.GetField("Tag"), "271");
    EXPECT_STREQ(object.GetField("RuleType"), "18");
}

TEST(SearchRuleExif, MessagesOnBadInput)
{
    struct Case {
        const char* xml;
        const char* message;
    };
    // A null message means that only the failure is checked, not its wording. "zz" fails because
    // the attribute is read as hex.
    const Case cases[] = {
        {"<exif tag='9003'></exif>", "Rule EXIF: rule value is missing."},
        {"<exif tag='9003' op='GT'>x</exif>", "Unsupported operator type - GT"},
        {"<exif tag='9003' op='REGEX'>x</exif>", "Unsupported operator type - REGEX"},
        {"<exif tag='zz'>x</exif>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // A fresh capture for each case keeps a message logged by an earlier one from satisfying
        // the check.
        ReportCapture capture;
        auto rule = MakeRuleExif(1, 0, "old", false);
        EXPECT_EQ(ImportXml(rule.get(), c.xml), 0);
        if (c.message) {
            EXPECT_TRUE(capture.Contains(c.message));
        }
    }
    ReportCapture capture;
    // Both the value and the operator are bad here. Description and export report the missing
    // value; operator 19 shows up only in CheckValue, once a value is set.
    auto rule = MakeRuleExif(1, 19, nullptr, false);
    char description[TRV_SEARCH_TEXT_SIZE];
    EXPECT_EQ(rule->BuildDescription(description, sizeof(description)), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleExif::BuildDescription: invalid rule value"));
    // An empty line is how a failed export looks to the caller of the helper.
    EXPECT_EQ(ExportLine(*rule), "");
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleExif::ExportXml: invalid rule value"));
    rule->SetValue("x");
    EXPECT_EQ(rule->CheckValue("x"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchRuleExif: Unsupported operator - 19"));
}
