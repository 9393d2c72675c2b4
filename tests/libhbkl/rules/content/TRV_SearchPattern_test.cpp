/*
 * Drives a search pattern through its life: SetData stores the raw definition, Init turns it into
 * a keyword list or an expression, and the matching calls then run over buffers or streamed
 * blocks. The mode has to be set before Init, because Init already uses it when it stores
 * keywords. Small helpers turn output parameters, linked lists and exporter lines into plain
 * values that can be compared. Error tests create a ReportCapture before the failing call and look
 * for the message in it. The last tests cover the stored form, the XML form, and the names and ids
 * a pattern gets from its set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "rules/content/TRV_SearchPattern.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Result says whether the search could run, not whether it found something: a miss still gives 1,
// with Position at TRV_PATTERN_NO_POSITION and Length 0.
struct Hit {
    int Result;
    uint64_t Position;
    uint32_t Length;
};

// The fields start at zero, so a position of TRV_PATTERN_NO_POSITION can only have been written by
// the call. The size is passed along with the pointer, which lets a buffer with zero bytes in it
// be searched to its end.
Hit Find(const TRV_SearchPattern& pattern, const std::string& data)
{
    Hit hit{0, 0, 0};
    hit.Result = pattern.ProcessDataBuffer(data.data(), data.size(), &hit.Position, &hit.Length);
    return hit;
}

// Walks the linked list from its head, so the result keeps the order of the definition, which also
// decides which keyword wins a search. On the way it checks that m_Item holds the length of the
// keyword; a wrong length fails the calling test but does not stop the walk.
std::vector<std::string> Keywords(const TRV_SearchPattern& pattern)
{
    std::vector<std::string> keywords;
    for (auto* node = pattern.GetKeywords()->GetHead(); node; node = node->m_Next) {
        keywords.push_back(node->m_Name);
        EXPECT_EQ(node->m_Item, std::string(node->m_Name).size());
    }
    return keywords;
}

// Returns the last line in the exporter's list, so the comparison covers the whole pattern only
// while a pattern exports as a single line. The text is copied into a string before the exporter
// goes out of scope. A failed export yields a marker that equals no expected XML and so shows up
// as a mismatch.
std::string ExportPattern(const TRV_SearchPattern& pattern)
{
    TRV_XmlExporter exporter("16.8.24");
    if (!pattern.ExportXml(0, &exporter))
        return "<failed>";
    char* line = nullptr;
    exporter.GetStringList()->GetTailItem(&line);
    return line ? line : "";
}

}  // namespace

TEST(SearchPattern, DefinitionsBecomeKeywordsOrExpressions)
{
    struct Case {
        const char* data;
        uint32_t mode;
        uint32_t dataType;
        std::vector<std::string> keywords;
    };
    // Plain text keeps its outer blanks, while list entries are trimmed and blank ones dropped:
    // "a,,b, ,c" leaves a, b and c. Line breaks separate entries as commas do. Mode 1 stores
    // keywords in upper case, and the command word is accepted in upper, lower or mixed case.
    const Case cases[] = {
        {"Hello World", 0, 0, {"Hello World"}},
        {"Hello World", 1, 0, {"HELLO WORLD"}},
        {"  lead and trail  ", 0, 0, {"  lead and trail  "}},
        {"$CSV alpha, beta ,\tgamma\t", 0, 0, {"alpha", "beta", "gamma"}},
        {"$csv one\r\ntwo\nthree", 1, 0, {"ONE", "TWO", "THREE"}},
        {"$Csv a,,b, ,c", 0, 0, {"a", "b", "c"}},
        {"$RGX [0-9]{3}-[0-9]{4}", 0, 1, {}},
        {"$rgx\t\tabc", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        TRV_SearchPattern pattern(nullptr);
        pattern.SetMode(c.mode);
        // 7 is neither of the types expected below, so the value read after Init must have been
        // set by Init from the definition.
        pattern.SetDataType(7);
        ASSERT_EQ(pattern.SetData(c.data), 1);
        ASSERT_EQ(pattern.Init(), 1);
        EXPECT_EQ(pattern.GetDataType(), c.dataType);
        // The expression rows come here too: GetKeywords() must still return a list for them, and
        // that list must be empty.
        EXPECT_EQ(Keywords(pattern), c.keywords);
    }
}

TEST(SearchPattern, FindsTheFirstOccurrence)
{
    struct Case {
        const char* data;
        uint32_t mode;
        std::string buffer;
        uint64_t position;
        uint32_t length;
    };
    const uint64_t none = TRV_PATTERN_NO_POSITION;
    // In "gamma then beta then alpha" gamma stands at 0 and beta at 11, yet 21 is expected,
    // because alpha leads the list. The last row gives its buffer a length of 6; without it the
    // leading zero byte would end the string at once and leave nothing to search.
    const Case cases[] = {
        {"World", 1, "hello wOrLd", 6, 5},
        {"World", 0, "hello wOrLd", none, 0},
        {"World", 0, "hello World", 6, 5},
        // The earlier keyword of the list decides, not the earlier text.
        {"$CSV alpha, beta , gamma", 0, "gamma then beta then alpha", 21, 5},
        {"$CSV alpha, beta , gamma", 0, "gamma only", 0, 5},
        {"$RGX [0-9]{3}-[0-9]{4}", 0, "call 555-1234", 5, 8},
        // Expressions compare case-sensitively, whatever the mode.
        {"$RGX abc", 1, "ABC", none, 0},
        {"zero", 0, std::string("\0\0zero", 6), 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        TRV_SearchPattern pattern(nullptr);
        pattern.SetMode(c.mode);
        pattern.SetData(c.data);
        ASSERT_EQ(pattern.Init(), 1);
        Hit hit = Find(pattern, c.buffer);
        EXPECT_EQ(hit.Result, 1);
        EXPECT_EQ(hit.Position, c.position);
        EXPECT_EQ(hit.Length, c.length);
    }
}

TEST(SearchPattern, DefinitionErrors)
{
    TempDir dir;
    const std::string missing = dir / "missing.csv";
    const std::string empty = dir.WriteFile("empty.csv", "");
    // Not an empty file, but one that holds nothing except separators and blanks, so it passes the
    // empty-file check and fails later, with its own message.
    const std::string commas = dir.WriteFile("commas.csv", " , ,\n,");
    // The extension picks the loader: .csv files are read as keywords and .rgx files as an
    // expression, which is why the two empty files expect different messages.
    const std::string emptyRgx = dir.WriteFile("empty.rgx", "");
    const std::string badRgx = dir.WriteFile("bad.rgx", "a(b");
    const std::string longWord(300, 'x');
    struct Case {
        std::string data;
        uint32_t mode;
        std::string message;
    };
    // Several messages end in the path or the definition that was refused, so they are built here
    // from the temporary directory's paths. A directory given as the data file is reported as a
    // file that does not exist. Bad modes are caught while keywords are added, which means Init
    // fails rather than the first search.
    const Case cases[] = {
        {"", 0, "TRV_SearchPattern::Init: invalid pattern data"},
        {"$FILE", 0, "TRV_SearchPattern::Init: pattern data file is missing"},
        {"$FILE \t  ", 0, "TRV_SearchPattern::Init: pattern data file is missing"},
        {"$FILE " + missing, 0, "TRV_SearchPattern::Init: pattern data file does not exist - " + missing},
        {"$FILE " + empty, 0, "TRV_SearchPattern::LoadCsvKeywordsFile: The specified CSV keywords file is empty - " + empty},
        {"$FILE " + commas, 0, "TRV_SearchPattern::LoadCsvKeywordsFile: No CSV keywords in file - " + commas},
        {"$FILE " + emptyRgx, 0, "TRV_SearchPattern::LoadRegExFile: The specified RegEx pattern file is empty - " + emptyRgx},
        {"$FILE " + badRgx, 0, "TRV_SearchPattern::LoadRegExData: The specified regular expression is invalid."},
        {"$FILE " + dir.Path(), 0, "TRV_SearchPattern::Init: pattern data file does not exist - " + dir.Path()},
        {"$XYZ words", 0, "TRV_SearchPattern::Init: invalid search pattern command - $XYZ words"},
        {"$", 0, "TRV_SearchPattern::Init: invalid search pattern command - $"},
        {"$RGX a(b", 0, "TRV_SearchPattern::LoadRegExData: The specified regular expression is invalid."},
        {"$CSV  ,, ", 0, "TRV_SearchPattern::LoadCsvKeywordsList: No CSV keywords specified"},
        {"$CSV", 0, "TRV_SearchPattern::LoadCsvKeywordsList: No CSV keywords specified"},
        // A keyword is at most 259 characters: a longer one is refused, not cut.
        {"$CSV ok," + longWord, 0, "TRV_SearchPattern::LoadCsvKeywordsList: Invalid CSV keywords list"},
        {"word", 2, "TRV_SearchPattern::AddKeyword: invalid search pattern mode - 2"},
        {"$CSV a,b", 5, "TRV_SearchPattern::AddKeyword: invalid search pattern mode - 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A fresh capture for each row keeps a message reported by an earlier row from satisfying
        // this one.
        ReportCapture capture;
        TRV_SearchPattern pattern(nullptr);
        pattern.SetMode(c.mode);
        pattern.SetData(c.data.c_str());
        EXPECT_EQ(pattern.Init(), 0);
        EXPECT_TRUE(capture.Contains(c.message)) << c.message;
    }
    // A file that cannot be opened for reading.
    const std::string locked = dir.WriteFile("locked.csv", "a,b");
    chmod(locked.c_str(), 0);
    // A privileged user can read the file even with all permission bits cleared. The open would
    // then succeed, so the check is skipped in that case.
    if (access(locked.c_str(), R_OK) != 0) {
        ReportCapture capture;
        TRV_SearchPattern pattern(nullptr);
        pattern.SetData(("$FILE " + locked).c_str());
        EXPECT_EQ(pattern.Init(), 0);
        EXPECT_TRUE(capture.Contains("TRV_SearchPattern::LoadCsvKeywordsFile: Cannot open CSV keywords file (ERR:100109) - " +
                                     locked));
    }
}

TEST(SearchPattern, FilesOfKeywordsAndExpressions)
{
    TempDir dir;
    // The second line ends in a comma and a line break; the empty piece between them is dropped
    // and does not become a fourth keyword. The blanks inside "net 30" stay, those around it go.
    const std::string csv = dir.WriteFile("Invoice.terms.csv", "total due\r\n  net 30 ,\npay now\n");
    // The upper-case extension must select the expression loader just as .rgx does.
    const std::string rgx = dir.WriteFile("phone.RGX", "[0-9]{3}-[0-9]{4}");
    {
        TRV_SearchPattern pattern(nullptr);
        pattern.SetData(("$FILE  " + csv).c_str());
        ASSERT_EQ(pattern.Init(), 1);
        EXPECT_EQ(Keywords(pattern), (std::vector<std::string>{"total due", "net 30", "pay now"}));
        // Named after the file, up to its first dot.
        EXPECT_STREQ(pattern.GetName(), "Invoice");
    }
    {
        TRV_SearchPattern pattern(nullptr);
        pattern.SetName("Phones");
        pattern.SetData(("$file " + rgx).c_str());
        ASSERT_EQ(pattern.Init(), 1);
        EXPECT_EQ(pattern.GetDataType(), TRV_PATTERN_DATA_REGEX);
        EXPECT_STREQ(pattern.GetName(), "Phones");  // a given name stays
        Hit hit = Find(pattern, "dial 555-0100");
        EXPECT_EQ(hit.Position, 5u);
    }
}

TEST(SearchPattern, MatchingErrors)
{
    ReportCapture capture;
    TRV_SearchPattern pattern(nullptr);
    pattern.SetData("word");
    ASSERT_EQ(pattern.Init(), 1);
    // Init would refuse this mode for a keyword, so it is set afterwards to reach the check that
    // the search makes itself.
    pattern.SetMode(3);
    EXPECT_EQ(Find(pattern, "a word").Result, 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPattern::ProcessDataBuffer: invalid search mode - 3"));
    // Mode 3 is still set here, so the data type has to be checked and reported even when the mode
    // is bad as well.
    pattern.SetDataType(4);
    EXPECT_EQ(Find(pattern, "a word").Result, 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPattern::ProcessDataBuffer: invalid data type - 4"));
    // The type now claims an expression, but Init built a keyword list and compiled none. The
    // search must fail instead of reporting a miss.
    pattern.SetDataType(TRV_PATTERN_DATA_REGEX);
    EXPECT_EQ(Find(pattern, "a word").Result, 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPattern::ProcessDataBufferRegEx: regular expression is not set"));

    // An expression that runs past the match limit is an error, not a no-match.
    TRV_SearchPattern runaway(nullptr);
    // The nested repeats can divide a run of n letters in 2^(n-1) ways, and the "b" after the 64
    // letters keeps "$" from matching after any of them. Backtracking through them all is not
    // feasible, so the match limit is what ends the search.
    runaway.SetData("$RGX (a+)+$");
    ASSERT_EQ(runaway.Init(), 1);
    EXPECT_EQ(Find(runaway, std::string(64, 'a') + "b").Result, 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPattern::ProcessDataBufferRegEx: Cannot evaluate regular expression."));
}

// Blocks of streamed data: only what ends after the carried bytes counts,
// and the pattern says how much the next block must carry.
TEST(SearchPattern, FindInBlockAcrossBlocks)
{
    TRV_SearchPattern keywords(nullptr);
    keywords.SetData("$CSV needle,pin");
    ASSERT_EQ(keywords.Init(), 1);
    // These three are reused by the calls below. The arguments before them are the block, its
    // size, the number of carried bytes at its front, and whether the block is the start of the
    // data.
    uint64_t position = 0;
    uint32_t length = 0;
    size_t keep = 0;
    // "nee" carried, "dle" new: found across the seam.
    ASSERT_EQ(keywords.FindInBlock("needle and more", 15, 3, false, &position, &length, &keep), 1);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(keep, 5u);  // the longest keyword less one
    // A keyword wholly within the carried bytes was seen before.
    ASSERT_EQ(keywords.FindInBlock("pin-abc", 7, 3, false, &position, &length, &keep), 1);
    EXPECT_EQ(position, TRV_PATTERN_NO_POSITION);

    TRV_SearchPattern regex(nullptr);
    regex.SetData("$RGX [0-9]{3}-[0-9]{4}");
    ASSERT_EQ(regex.Init(), 1);
    // The block ends inside a number: keep it from its start.
    ASSERT_EQ(regex.FindInBlock("call 555-12", 11, 0, true, &position, &length, &keep), 1);
    EXPECT_EQ(position, TRV_PATTERN_NO_POSITION);
    // The unfinished number "555-12" starts at offset 5 of 11 bytes, so 11 - 5 = 6 bytes must be
    // carried. The next call passes that same 6 and finds the whole number, which ends at 8 and so
    // after the carried bytes.
    EXPECT_EQ(keep, 6u);
    ASSERT_EQ(regex.FindInBlock("555-1234 ok", 11, 6, false, &position, &length, &keep), 1);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(length, 8u);
    // A match before the carried bytes' end is skipped for a later one.
    ASSERT_EQ(regex.FindInBlock("111-2222 333-4444", 17, 9, false, &position, &length, &keep), 1);
    // The first number ends at 8, within the 9 carried bytes, so the search has to go on behind it
    // instead of reporting a miss.
    EXPECT_EQ(position, 9u);

    TRV_SearchPattern anchored(nullptr);
    anchored.SetData("$RGX ^head");
    ASSERT_EQ(anchored.Init(), 1);
    // The same four bytes are searched twice. As a later block, offset 0 is not the start of the
    // data and "^" must not match there; as the first block it must.
    ASSERT_EQ(anchored.FindInBlock("head", 4, 0, false, &position, &length, &keep), 1);
    EXPECT_EQ(position, TRV_PATTERN_NO_POSITION);
    ASSERT_EQ(anchored.FindInBlock("head", 4, 0, true, &position, &length, &keep), 1);
    EXPECT_EQ(position, 0u);
}

TEST(SearchPattern, ConfigurationAndXmlForms)
{
    struct Case {
        uint32_t id;
        const char* name;
        uint32_t op;
        uint32_t mode;
        const char* data;
        const char* xml;
    };
    // The markup characters in the data and the apostrophe in the name must come out escaped,
    // since attributes are written in single quotes. The id is not part of the XML, so it is
    // compared after Deserialize but not after ImportXml.
    const Case cases[] = {
        {0, "", 10, 0, "plain", "<pattern name='' operator='10' mode='0'>plain</pattern>"},
        {3, "Phone", 11, 1, "$RGX [0-9]+<x>", "<pattern name='Phone' operator='11' mode='1'>$RGX [0-9]+&lt;x&gt;</pattern>"},
        {7, "It's", 10, 1, "$CSV a,b", "<pattern name='It&apos;s' operator='10' mode='1'>$CSV a,b</pattern>"},
        {1, "NoData", 10, 0, nullptr, "<pattern name='NoData' operator='10' mode='0'></pattern>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TRV_SearchPattern pattern(nullptr);
        pattern.SetId(c.id);
        pattern.SetName(c.name);
        pattern.SetOperator(c.op);
        pattern.SetMode(c.mode);
        pattern.SetData(c.data);

        TRV_ConfigObj object("Pattern", nullptr);
        ASSERT_EQ(pattern.Serialize(&object), 1);
        // A pattern without data stores no Data field at all, rather than an empty one.
        EXPECT_EQ(object.IsFieldExists("Data"), c.data ? 1 : 0);
        TRV_SearchPattern copy(nullptr);
        // Old text that must not survive: in the row without data, Deserialize finds no Data field
        // and still has to clear this.
        copy.SetData("stale");
        ASSERT_EQ(copy.Deserialize(&object), 1);
        EXPECT_EQ(copy.GetId(), c.id);
        EXPECT_STREQ(copy.GetName(), c.name);
        EXPECT_EQ(copy.GetOperator(), c.op);
        EXPECT_EQ(copy.GetMode(), c.mode);
        EXPECT_STREQ(copy.GetData(), c.data ? c.data : "");

        const std::string xml = ExportPattern(pattern);
        EXPECT_EQ(xml, c.xml);
        auto parsed = ParseXml(xml);
        ASSERT_NE(parsed->Element, nullptr);
        TRV_SearchPattern imported(nullptr);
        ASSERT_EQ(imported.ImportXml(parsed->Element), 1);
        EXPECT_STREQ(imported.GetName(), c.name);
        EXPECT_EQ(imported.GetOperator(), c.op);
        EXPECT_EQ(imported.GetMode(), c.mode);
        EXPECT_STREQ(imported.GetData(), c.data ? c.data : "");
    }
    // Without attributes: operator 10, mode 0, no name.
    auto parsed = ParseXml("<pattern>abc</pattern>");
    TRV_SearchPattern imported(nullptr);
    // Values other than the defaults, so that 10 and 0 below prove that the import writes them
    // when the attributes are absent.
    imported.SetOperator(11);
    imported.SetMode(1);
    ASSERT_EQ(imported.ImportXml(parsed->Element), 1);
    EXPECT_EQ(imported.GetOperator(), 10u);
    EXPECT_EQ(imported.GetMode(), 0u);
    EXPECT_STREQ(imported.GetName(), "");
    EXPECT_STREQ(imported.GetData(), "abc");
    // Absent keys keep what was there.
    TRV_ConfigObj partial("Pattern", nullptr);
    partial.AddField("Mode", 1u, 1);
    ASSERT_EQ(imported.Deserialize(&partial), 1);
    EXPECT_EQ(imported.GetOperator(), 10u);
    EXPECT_EQ(imported.GetMode(), 1u);
    // Data differs from the other keys: when its field is absent, the "abc" from the import is
    // cleared, while the operator stays at 10.
    EXPECT_STREQ(imported.GetData(), "");
}

TEST(SearchPattern, NamesAndIdentifiers)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPattern* first = nullptr;
    TRV_SearchPattern* second = nullptr;
    TRV_SearchPattern* third = nullptr;
    ASSERT_EQ(root.AddPattern("$CSV a,b", 10, 0, &first), 1);
    ASSERT_EQ(root.AddPattern("x", 11, 0, &second), 1);
    ASSERT_EQ(root.AddPattern("unnamed", 10, 0, &third), 1);
    TRV_SearchPatternSet* invoices = nullptr;
    ASSERT_EQ(root.AddSet("Invoices", &invoices), 1);
    TRV_SearchPattern* nested = nullptr;
    ASSERT_EQ(invoices->AddPattern("total", 10, 1, &nested), 1);
    nested->SetName("Totals");
    second->SetName("Second");

    char text[TRV_MAX_NAME];
    second->BuildFullId(text, sizeof(text));
    // Ids are joined from the root down: the root is 0 and this is its pattern 1. Sets and
    // patterns are counted separately, so Invoices gets 0 although three patterns were added
    // before it, and its first pattern becomes "0:0:0". A pattern without a set has just its own
    // id.
    EXPECT_STREQ(text, "0:1");
    third->BuildFullId(text, sizeof(text));
    EXPECT_STREQ(text, "0:2");
    nested->BuildFullId(text, sizeof(text));
    EXPECT_STREQ(text, "0:0:0");
    TRV_SearchPattern lone(nullptr);
    lone.SetId(4);
    lone.BuildFullId(text, sizeof(text));
    EXPECT_STREQ(text, "4");

    EXPECT_EQ(third->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Contains: unnamed");
    EXPECT_EQ(second->BuildDescription(text, sizeof(text)), 1);
    EXPECT_STREQ(text, "Not Contain: x");
    TRV_SearchPattern empty(nullptr);
    // The call fails but still fills the buffer, so a caller that ignores the result has text to
    // show.
    EXPECT_EQ(empty.BuildDescription(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "Invalid Pattern Data");
    TRV_SearchPattern longData(nullptr);
    longData.SetOperator(10);
    longData.SetData(std::string(400, 'k').c_str());
    longData.BuildDescription(text, sizeof(text));
    // At most 128 characters of the data go into a description, so the 400 given here must be cut.
    EXPECT_LE(strlen(text), strlen("Contains: ") + 128);
    EXPECT_STREQ(TRV_SearchPattern::GetOpDescriptor(12), "Invalid Operator");

    // The root set adds nothing to full names.
    second->BuildFullName(text, sizeof(text));
    EXPECT_STREQ(text, "Second");
    third->BuildFullName(text, sizeof(text));
    // Without a name of its own, a pattern is called by its description.
    EXPECT_STREQ(text, "Contains: unnamed");
    nested->BuildFullName(text, sizeof(text));
    EXPECT_STREQ(text, "Invoices - Totals");

    struct Naming {
        TRV_SearchPattern* pattern;
        uint32_t mode;
        const char* name;
    };
    // Mode 0 gives the full name, 1 the name of the set and 2 the pattern's own name. The root has
    // no name to offer, so mode 1 falls back to the pattern's name for second, and mode 2 falls
    // back to the description for the unnamed third.
    const Naming namings[] = {
        {nested, 0, "Invoices - Totals"}, {nested, 1, "Invoices"}, {nested, 2, "Totals"},
        {second, 0, "Second"},            {second, 1, "Second"},   {third, 2, "Contains: unnamed"},
    };
    for (const Naming& n : namings) {
        n.pattern->BuildMatchingRuleName(n.mode, text, sizeof(text));
        EXPECT_STREQ(text, n.name) << n.mode;
    }

    // Copies keep the id; a clone belongs to the same set.
    TRV_SearchPattern copy(nullptr);
    ASSERT_EQ(copy.SetContent(second), 1);
    EXPECT_EQ(copy.GetId(), 1u);
    EXPECT_STREQ(copy.GetData(), "x");
    // The caller owns the clone. It points to invoices as its parent, and being declared after
    // root, it is destroyed before the sets are.
    std::unique_ptr<TRV_SearchPattern> clone(nested->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetParent(), invoices);
    EXPECT_STREQ(clone->GetName(), "Totals");
    EXPECT_EQ(clone->GetMode(), 1u);
}
