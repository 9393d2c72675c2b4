/*
 * Checks trees of text patterns, from feeding them data to editing, storing and sharing them. In a
 * run each block goes to ProcessDataBuffer, the context's position then moves on by the block's
 * size, and GetResult turns the collected hits into an answer once the data has ended. Hits,
 * position and carry live in the context and the patterns in the tree, which is why one tree can
 * serve many runs. Tests that feed data call Init once the last pattern has been added.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "rules/content/TRV_SearchPatternSet.h"
#include "rules/kinds/TRV_SearchRuleCmdEx.h"
#include "support/ReportCapture.h"
#include "support/RuleKindTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Rule XML may repeat an element (patterns, sets): parsed allowing that.
std::unique_ptr<ParsedXml> ParseDoc(const std::string& text)
{
    auto parsed = std::make_unique<ParsedXml>();
    TRV_XmlParser parser(1, 0);
    // A null Element stands for either failure, a text that does not parse or a document without a
    // first element. On success the element comes from File, so the returned object must be kept
    // for as long as the element is used.
    if (!parser.LoadXmlText(text.c_str(), &parsed->File) || !parsed->File.GetHeadItem(&parsed->Element))
        parsed->Element = nullptr;
    return parsed;
}

// The result of feeding the blocks through the set with the flags.
struct Evaluation {
    // Stays 1 while blocks are accepted and drops to 0 at the first one refused.
    int Fed = 1;
    int Returned = 0;
    tagTRV_SEARCH_RESULT Result{};
    // The context is returned with the result because the tests read single hits from it
    // afterwards.
    std::unique_ptr<TRV_SearchContext> Context = std::make_unique<TRV_SearchContext>();
};

Evaluation EvaluatePatternSet(TRV_SearchPatternSet& set, const std::vector<std::string>& blocks,
                    const TRV_SearchRuleCmdEx* rule = nullptr, uint32_t flags = 0x18)
{
    Evaluation evaluation;
    evaluation.Context->SetSearchFlags(flags);
    for (const std::string& block : blocks) {
        if (!set.ProcessDataBuffer(rule, evaluation.Context.get(), block.data(), block.size())) {
            evaluation.Fed = 0;
            break;
        }
        // The position moves only after the block is done, so during a call it is the offset of
        // that block's first byte. After a block of 14 bytes the next one starts at 14.
        evaluation.Context->AddCurrentPos(block.size());
    }
    evaluation.Result = NewResult();
    evaluation.Returned = set.GetResult(rule, evaluation.Context.get(), &evaluation.Result);
    return evaluation;
}

std::vector<std::string> ExportLinesPatternSet(const TRV_SearchPatternSet& set)
{
    TRV_XmlExporter exporter("16.8.24");
    EXPECT_EQ(set.ExportXml(0, &exporter), 1);
    std::vector<std::string> lines;
    uint32_t index = 0;
    // The first two strings stand ahead of the set's own lines in the exporter's list. They are
    // skipped so that the result starts with the set element.
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next, ++index) {
        if (index >= 2)
            lines.push_back(node->m_Item);
    }
    return lines;
}

}  // namespace

TEST(SearchPatternSet, LogicDecidesFromTheHits)
{
    // Logic 0 means any and 1 means all. Operator 10 is "Contains" and 11 "Not Contain". State 1
    // is a match and 2 is none.
    struct Case {
        const char* title;
        uint32_t logic;
        std::vector<std::pair<std::string, uint32_t>> patterns;  // data, operator
        std::string data;
        uint32_t state;
        const char* ruleName;
        const char* matchData;
    };
    // The texts follow from how the answer was reached. One deciding pattern is named with its
    // position, as "beta" at 5 in "only beta here". An absent negative pattern has no position to
    // show, so it says so. When several patterns must agree, no single one can be named and a
    // general text is used. A set without members does not match under either logic.
    const Case cases[] = {
        {"all, one of two missing", 1, {{"alpha", 10}, {"beta", 10}}, "only alpha here", 2, "", ""},
        {"any names the pattern that occurs", 0, {{"alpha", 10}, {"beta", 10}}, "only beta here", 1, "Contains: beta",
         "Text At Position 5: 'only beta here'"},
        {"all with both", 1, {{"alpha", 10}, {"beta", 10}}, "alpha and beta", 1, "Multi-Pattern Match",
         "Multi-Pattern Match"},
        // A single pattern answers as under "any", with its own texts.
        {"all with a single pattern", 1, {{"beta", 10}}, "xx beta", 1, "Contains: beta", "Text At Position 3: 'xx beta'"},
        {"negative pattern absent", 0, {{"secret", 11}}, "nothing to see", 1, "Not Contain: secret",
         "Pattern Not Found"},
        {"negative pattern present", 0, {{"secret", 11}}, "a secret", 2, "", ""},
        {"all with a negative pattern present", 1, {{"alpha", 10}, {"secret", 11}}, "alpha secret", 2, "", ""},
        {"all with a negative pattern absent", 1, {{"alpha", 10}, {"secret", 11}}, "alpha", 1, "Multi-Pattern Match",
         "Multi-Pattern Match"},
        {"empty set, all", 1, {}, "anything", 2, "", ""},
        {"empty set, any", 0, {}, "anything", 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TRV_SearchPatternSet root(nullptr, "RootPatternSet");
        root.SetLogic(c.logic);
        for (const auto& p : c.patterns)
            ASSERT_EQ(root.AddPattern(p.first.c_str(), p.second, 0), 1);
        ASSERT_EQ(root.Init(), 1);
        Evaluation evaluation = EvaluatePatternSet(root, {c.data});
        EXPECT_EQ(evaluation.Fed, 1);
        EXPECT_EQ(evaluation.Returned, 1);
        EXPECT_EQ(evaluation.Result.State, c.state);
        EXPECT_STREQ(evaluation.Result.RuleName, c.ruleName);
        EXPECT_STREQ(evaluation.Result.MatchData, c.matchData);
    }
}

TEST(SearchPatternSet, NestedSetsAndNamingModes)
{
    TRV_SearchRuleCmdEx rule;
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPatternSet* invoices = nullptr;
    ASSERT_EQ(root.AddSet("Invoices", &invoices), 1);
    // Invoices needs both of its patterns, while the root keeps the default logic, under which
    // either nested set is enough.
    invoices->SetLogic(1);
    TRV_SearchPattern* total = nullptr;
    // The third argument is the mode. With 1 letter case is ignored, which is why "TOTAL DUE"
    // below matches "total".
    ASSERT_EQ(invoices->AddPattern("total", 10, 1, &total), 1);
    total->SetName("Total");
    ASSERT_EQ(invoices->AddPattern("due", 10, 1), 1);
    TRV_SearchPatternSet* letters = nullptr;
    ASSERT_EQ(root.AddSet("Letters", &letters), 1);
    TRV_SearchPattern* dear = nullptr;
    ASSERT_EQ(letters->AddPattern("Dear", 10, 0, &dear), 1);
    dear->SetName("Greeting");
    ASSERT_EQ(root.Init(), 1);

    // Naming mode 0 gives "set - pattern", 1 the set alone and 2 the pattern alone.
    struct Case {
        std::string data;
        uint32_t mode;
        uint32_t state;
        const char* ruleName;
        const char* matchData;
    };
    // The last row asks for the pattern's name, but Invoices matched through two patterns
    // together, so its own name is used instead. It also comes before Letters, which matches the
    // same data, because it was added first.
    const Case cases[] = {
        {"TOTAL DUE: 5", 0, 1, "Invoices", "Multi-Pattern Match"},
        {"total only", 0, 2, "", ""},
        {"Dear Sir", 0, 1, "Letters - Greeting", "Text At Position 0: 'Dear Sir'"},
        {"Dear Sir", 1, 1, "Letters", "Text At Position 0: 'Dear Sir'"},
        {"Dear Sir", 2, 1, "Greeting", "Text At Position 0: 'Dear Sir'"},
        {"total due, Dear Sir", 2, 1, "Invoices", "Multi-Pattern Match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data + " mode " + std::to_string(c.mode));
        rule.SetMatchingRuleNameMode(c.mode);
        Evaluation evaluation = EvaluatePatternSet(root, {c.data}, &rule);
        EXPECT_EQ(evaluation.Returned, 1);
        EXPECT_EQ(evaluation.Result.State, c.state);
        EXPECT_STREQ(evaluation.Result.RuleName, c.ruleName);
        EXPECT_STREQ(evaluation.Result.MatchData, c.matchData);
    }
    // A root set with logic "all" over the two nested sets.
    root.SetLogic(1);
    // The logic is read when the answer is formed, so changing it after Init takes effect without
    // another Init. With both sets needed, the answer carries the general text and no set name.
    Evaluation both = EvaluatePatternSet(root, {"Dear Sir, total due"}, &rule);
    EXPECT_EQ(both.Result.State, 1u);
    EXPECT_STREQ(both.Result.RuleName, "Multi-Pattern Match");
    Evaluation one = EvaluatePatternSet(root, {"Dear Sir"}, &rule);
    EXPECT_EQ(one.Result.State, 2u);
    EXPECT_STREQ(one.Result.RuleName, "");
}

TEST(SearchPatternSet, HitsAcrossBlocks)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPattern* word = nullptr;
    TRV_SearchPattern* phone = nullptr;
    ASSERT_EQ(root.AddPattern("needle", 10, 0, &word), 1);
    ASSERT_EQ(root.AddPattern("$RGX [0-9]{3}-[0-9]{4}", 10, 0, &phone), 1);
    ASSERT_EQ(root.Init(), 1);

    // In three blocks: one hit of count 3 at the first block's position.
    Evaluation three = EvaluatePatternSet(root, {"a needle", "needle b", "c needle needle"});
    tagTRV_SEARCH_CONTEXT_RESULT* hit = nullptr;
    ASSERT_EQ(three.Context->GetResult("0:0", &hit), 1);
    // A pattern counts at most once per block. The third block holds the word twice, yet the three
    // blocks give 3, not 4.
    EXPECT_EQ(hit->Count, 3u);
    EXPECT_EQ(hit->Position, 2u);

    // Cut by a block boundary, found at its position in the whole data.
    Evaluation split = EvaluatePatternSet(root, {"0123456789 nee", "dle and 555-", "1234 end"});
    ASSERT_EQ(split.Context->GetResult("0:0", &hit), 1);
    EXPECT_EQ(hit->Count, 1u);
    // The first block has 14 bytes and ends in "nee", which starts at 11. The hit is completed in
    // the second block but is placed where it begins, not where that block starts.
    EXPECT_EQ(hit->Position, 11u);
    // Ten characters before the hit are kept, starting at position 1. The excerpt ends with the
    // second block, because it is made when the hit is found and does not wait for the third.
    EXPECT_STREQ(hit->MatchData, "123456789 needle and 555-");
    ASSERT_EQ(split.Context->GetResult("0:1", &hit), 1);
    EXPECT_EQ(hit->Count, 1u);
    // The number begins 8 bytes into the second block, and 14 plus 8 is 22.
    EXPECT_EQ(hit->Position, 22u);
    EXPECT_STREQ(split.Result.MatchData, "Text At Position 11: '123456789 needle and 555-'");

    // One byte per block.
    std::vector<std::string> bytes;
    // Blocks of one byte force each hit to be put together from carried data. That data is seen
    // again with later blocks, so a count of 1 shows that a hit already counted is not counted
    // twice.
    for (char c : std::string("xx needle 555-1234"))
        bytes.emplace_back(1, c);
    Evaluation tiny = EvaluatePatternSet(root, bytes);
    ASSERT_EQ(tiny.Context->GetResult("0:0", &hit), 1);
    EXPECT_EQ(hit->Position, 3u);
    EXPECT_EQ(hit->Count, 1u);
    ASSERT_EQ(tiny.Context->GetResult("0:1", &hit), 1);
    EXPECT_EQ(hit->Position, 10u);
    EXPECT_EQ(hit->Count, 1u);

    // A negative pattern split across blocks is found: no false match.
    TRV_SearchPatternSet negative(nullptr, "RootPatternSet");
    ASSERT_EQ(negative.AddPattern("secret", 11, 0), 1);
    ASSERT_EQ(negative.Init(), 1);
    // The first pair joins to "secret", so the negative pattern fails and the state is 2. The
    // second pair joins to "section" and the pattern holds.
    EXPECT_EQ(EvaluatePatternSet(negative, {"top sec", "ret file"}).Result.State, 2u);
    EXPECT_EQ(EvaluatePatternSet(negative, {"top sec", "tion file"}).Result.State, 1u);

    // "^" holds only at the start of the whole data.
    TRV_SearchPatternSet anchored(nullptr, "RootPatternSet");
    ASSERT_EQ(anchored.AddPattern("$RGX ^BEGIN", 10, 0), 1);
    ASSERT_EQ(anchored.Init(), 1);
    EXPECT_EQ(EvaluatePatternSet(anchored, {"BEGIN here", "BEGIN again"}).Result.State, 1u);
    // The second block starts with BEGIN, but that is offset 5 of the whole data, so the anchor
    // must not hold there.
    EXPECT_EQ(EvaluatePatternSet(anchored, {"text ", "BEGIN again"}).Result.State, 2u);
}

TEST(SearchPatternSet, ExcerptsAroundHits)
{
    TRV_SearchRuleCmdEx rule;
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    ASSERT_EQ(root.AddPattern("key", 10, 0), 1);
    ASSERT_EQ(root.Init(), 1);
    struct Case {
        std::string data;
        uint32_t before;
        uint32_t after;
        uint32_t flags;
        // A null here covers two cases, told apart by the flags: no excerpt is kept without 0x10,
        // and with it only the length is checked.
        const char* excerpt;  // null: none kept
    };
    // The first hit has just three characters in front of it, so asking for ten must not reach
    // before the data. In the second row 5 before and 3 after give "BCDEF" and "012". In the last,
    // 200 plus 3 plus 200 makes 403 characters, which is over the limit.
    const Case cases[] = {
        // A hit at 3 with ten characters before starts the excerpt at 0;
        // control bytes and bytes above 126 show as dots.
        {std::string("a\tbkey\x01\xC3\xA9tail"), 10, 10, 0x18, "a.bkey...tail"},
        {"0123456789ABCDEFkey0123456789ABCDEF", 5, 3, 0x18, "BCDEFkey012"},
        {"xxkeyxx", 0, 0, 0x18, "key"},
        {"xxkeyxx", 10, 10, 0x08, nullptr},
        // 260 characters or more are cut to 250.
        {std::string(300, 'p') + "key" + std::string(300, 's'), 200, 200, 0x18, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 40));
        rule.SetContextBefore(c.before);
        rule.SetContextAfter(c.after);
        Evaluation evaluation = EvaluatePatternSet(root, {c.data}, &rule, c.flags);
        tagTRV_SEARCH_CONTEXT_RESULT* hit = nullptr;
        // The hit is recorded in every row, also where the flags leave out its excerpt.
        ASSERT_EQ(evaluation.Context->GetResult("0:0", &hit), 1);
        if (c.excerpt)
            EXPECT_STREQ(hit->MatchData, c.excerpt);
        else if (c.flags & 0x10)
            EXPECT_EQ(strlen(hit->MatchData), 250u);
        else
            EXPECT_EQ(hit->MatchData, nullptr);
    }
}

TEST(SearchPatternSet, MembersAndTheirMessages)
{
    ReportCapture capture;
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPatternSet* images = nullptr;
    ASSERT_EQ(root.AddSet("Images", &images), 1);
    EXPECT_EQ(images->GetParent(), &root);
    EXPECT_EQ(images->IsRootSet(), 0);
    EXPECT_EQ(root.IsRootSet(), 1);
    // The pointer for the new set is optional and may be null.
    EXPECT_EQ(root.AddSet("Images", nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::AddSet: duplicate set name - Images"));
    EXPECT_EQ(root.GetSetCount(), 1u);
    EXPECT_EQ(root.AddSet("", nullptr), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::AddSet: cannot update pattern set name"));
    // A set whose name is refused must not stay behind as a member without a name.
    EXPECT_EQ(root.GetSetCount(), 1u);

    EXPECT_EQ(root.DeleteSet("Nope"), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::DeleteSet: invalid set name - Nope"));
    // The unsigned suffix selects deletion by id, while the call above deletes by name.
    EXPECT_EQ(root.DeleteSet(7u), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::DeleteSet: invalid set ID - 7"));
    EXPECT_EQ(root.DeletePattern(3), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::DeletePattern: invalid pattern id - 3"));

    // A pattern without a parent serves as the model. The copy keeps its data and operator but
    // takes its id and parent from the set it joins.
    TRV_SearchPattern source(nullptr);
    source.SetId(42);
    source.SetData("copied");
    source.SetOperator(11);
    ASSERT_EQ(root.AddPattern(&source), 1);
    TRV_SearchPattern* copy = nullptr;
    ASSERT_EQ(root.GetPattern(0, &copy), 1);
    EXPECT_EQ(copy->GetId(), 0u);  // the set's id, not the source's
    EXPECT_EQ(copy->GetOperator(), 11u);
    EXPECT_EQ(copy->GetParent(), &root);

    // Init names what failed.
    EXPECT_EQ(images->AddPattern("$XYZ", 10, 0), 1);
    // Init goes down into nested sets, and a failure there fails the whole tree. The root's
    // message gives the name of the set at fault.
    EXPECT_EQ(root.Init(), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::Init: Cannot init search pattern set - Images"));
    EXPECT_EQ(root.DeleteSet("Images"), 1);
    // An empty pattern can be added and is only rejected by Init. It has id 1 because the copied
    // pattern already holds 0, and the message below names that id.
    EXPECT_EQ(root.AddPattern("", 10, 0), 1);
    EXPECT_EQ(root.Init(), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::Init: Cannot init search pattern - 1"));

    root.SetLogic(5);
    EXPECT_EQ(root.DeletePattern(1), 1);
    tagTRV_SEARCH_RESULT result = NewResult();
    TRV_SearchContext context;
    // With a single member the logic is not consulted, so the invalid value 5 goes unnoticed until
    // a second pattern is added.
    EXPECT_EQ(root.GetResult(nullptr, &context, &result), 1);  // one pattern: answered as "any"
    ASSERT_EQ(root.AddPattern("x", 10, 0), 1);
    EXPECT_EQ(root.GetResult(nullptr, &context, &result), 0);
    EXPECT_TRUE(capture.Contains("TRV_SearchPatternSet::GetResult: invalid logic - 5"));
    EXPECT_EQ(result.Status, 100138u);
    // The reported message is also placed in the result, so a caller sees the cause without
    // reading the reports.
    EXPECT_STREQ(result.ErrorText, "TRV_SearchPatternSet::GetResult: invalid logic - 5");

    EXPECT_EQ(root.ClearAll(), 1);
    // Clearing also puts the logic back to 0 and restarts the ids, which is why the next pattern
    // gets 0 again.
    EXPECT_EQ(root.GetLogic(), 0u);
    EXPECT_EQ(root.GetPatternCount(), 0u);
    TRV_SearchPattern* fresh = nullptr;
    ASSERT_EQ(root.AddPattern(&fresh), 1);
    EXPECT_EQ(fresh->GetId(), 0u);
}

TEST(SearchPatternSet, ConfigurationFormKeepsIds)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    root.SetLogic(1);
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(root.AddSet(name, nullptr), 1);
    // Deleting does not renumber the members that remain, so C keeps 2. Hits are keyed by these
    // ids.
    ASSERT_EQ(root.DeleteSet("B"), 1);  // ids 0 and 2 remain
    TRV_SearchPatternSet* c = nullptr;
    ASSERT_EQ(root.GetSet("C", &c), 1);
    c->SetLogic(1);
    ASSERT_EQ(c->AddPattern("$CSV x,y", 11, 1), 1);
    ASSERT_EQ(root.AddPattern("one", 10, 0), 1);
    ASSERT_EQ(root.AddPattern("two", 10, 0), 1);
    ASSERT_EQ(root.DeletePattern(0), 1);

    TRV_ConfigObj object("PatternSet", nullptr);
    ASSERT_EQ(root.Serialize(&object), 1);
    TRV_ConfigObj* sets = object.GetConfigObj("SetList");
    ASSERT_NE(sets, nullptr);
    // Members are stored under their ids and not under their place in the list, so the gap left by
    // B survives.
    EXPECT_NE(sets->GetConfigObj("0"), nullptr);
    EXPECT_NE(sets->GetConfigObj("2"), nullptr);
    EXPECT_NE(object.GetConfigObj("PatternList")->GetConfigObj("1"), nullptr);

    TRV_SearchPatternSet copy(nullptr, "Other");
    // The old pattern and the name "Other" are both replaced by what is read.
    ASSERT_EQ(copy.AddPattern("stale", 10, 0), 1);
    ASSERT_EQ(copy.Deserialize(&object), 1);
    EXPECT_STREQ(copy.GetName(), "RootPatternSet");
    EXPECT_EQ(copy.GetLogic(), 1u);
    TRV_SearchPatternSet* read = nullptr;
    ASSERT_EQ(copy.GetSet(2u, &read), 1);
    EXPECT_STREQ(read->GetName(), "C");
    EXPECT_EQ(read->GetLogic(), 1u);
    EXPECT_EQ(read->GetParent(), &copy);
    // The suffix matters here: a plain 0 could also be a null name and would make the call
    // ambiguous.
    ASSERT_EQ(copy.GetSet(0u, &read), 1);
    EXPECT_STREQ(read->GetName(), "A");
    EXPECT_EQ(copy.GetPatternCount(), 1u);
    TRV_SearchPattern* pattern = nullptr;
    ASSERT_EQ(copy.GetPattern(1, &pattern), 1);
    EXPECT_STREQ(pattern->GetData(), "two");
    // The next members follow the largest ids read.
    TRV_SearchPatternSet* next = nullptr;
    ASSERT_EQ(copy.AddSet("D", &next), 1);
    // The ids read are 0 and 2, so the next is 3. Counting members instead would give 2 and
    // collide with C.
    EXPECT_EQ(next->GetId(), 3u);
    ASSERT_EQ(copy.AddPattern(&pattern), 1);
    // Patterns are numbered separately from sets: the only one read has id 1, so the next gets 2.
    EXPECT_EQ(pattern->GetId(), 2u);

    std::unique_ptr<TRV_SearchPatternSet> clone(root.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSetCount(), 2u);
    EXPECT_STREQ(clone->GetName(), "RootPatternSet");
}

TEST(SearchPatternSet, XmlForm)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    TRV_SearchPatternSet* nested = nullptr;
    // The angle brackets in the name have to be escaped on export and restored on import.
    ASSERT_EQ(root.AddSet("Mail <addr>", &nested), 1);
    nested->SetLogic(1);
    TRV_SearchPattern* pattern = nullptr;
    ASSERT_EQ(nested->AddPattern("$RGX [a-z]+@[a-z]+", 10, 0, &pattern), 1);
    pattern->SetName("Address");
    ASSERT_EQ(root.AddPattern("confidential", 11, 1), 1);

    // The lists for nested sets and patterns are written even when empty, as inside the mail set.
    // Operator and mode are numbers, and ids do not appear, unlike in the configuration form.
    const std::vector<std::string> expected = {
        "<set name='RootPatternSet' logic='0'>",
        "  <sets>",
        "    <set name='Mail &lt;addr&gt;' logic='1'>",
        "      <sets>",
        "      </sets>",
        "      <patterns>",
        "        <pattern name='Address' operator='10' mode='0'>$RGX [a-z]+@[a-z]+</pattern>",
        "      </patterns>",
        "    </set>",
        "  </sets>",
        "  <patterns>",
        "    <pattern name='' operator='11' mode='1'>confidential</pattern>",
        "  </patterns>",
        "</set>",
    };
    const std::vector<std::string> lines = ExportLinesPatternSet(root);
    EXPECT_EQ(lines, expected);

    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    auto parsed = ParseDoc(text);
    ASSERT_NE(parsed->Element, nullptr);
    TRV_SearchPatternSet imported(nullptr, "RootPatternSet");
    ASSERT_EQ(imported.ImportXml(parsed->Element), 1);
    // Comparing a second export with the first expected lines checks names, logic, operators,
    // modes and nesting in one step.
    EXPECT_EQ(ExportLinesPatternSet(imported), expected);

    struct Bad {
        const char* xml;
        const char* message;
    };
    // An empty name counts as a missing one, for the outer set and for nested ones. The last
    // message comes from AddSet, since import adds nested sets through it and so gets the same
    // check for duplicates.
    const Bad bad[] = {
        {"<set logic='1'/>", "TRV_SearchPatternSet::ImportXml: cannot get pattern set name"},
        {"<set name=''/>", "TRV_SearchPatternSet::ImportXml: cannot get pattern set name"},
        {"<set name='r'><sets><set logic='0'/></sets></set>", "TRV_SearchPatternSet::ImportXml: cannot get nested set name"},
        {"<set name='r'><sets><set name='a'/><set name='a'/></sets></set>",
         "TRV_SearchPatternSet::AddSet: duplicate set name - a"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.xml);
        // A new capture for each document keeps a message from an earlier case from satisfying
        // this one.
        ReportCapture capture;
        auto doc = ParseDoc(b.xml);
        ASSERT_NE(doc->Element, nullptr);
        TRV_SearchPatternSet set(nullptr, "RootPatternSet");
        EXPECT_EQ(set.ImportXml(doc->Element), 0);
        EXPECT_TRUE(capture.Contains(b.message));
    }
    // Other elements are passed over; a missing logic is 0.
    auto doc = ParseDoc("<set name='r'><note/><patterns><pattern>a</pattern><other>b</other></patterns></set>");
    TRV_SearchPatternSet set(nullptr, "RootPatternSet");
    // Starting from 1 shows that import resets the logic when the attribute is missing and does
    // not leave the old value.
    set.SetLogic(1);
    ASSERT_EQ(set.ImportXml(doc->Element), 1);
    EXPECT_EQ(set.GetLogic(), 0u);
    EXPECT_EQ(set.GetPatternCount(), 1u);
}

// After Init one tree serves several threads, each with its own context.
TEST(SearchPatternSet, SeveralThreadsShareOneTree)
{
    TRV_SearchPatternSet root(nullptr, "RootPatternSet");
    ASSERT_EQ(root.AddPattern("$CSV alpha,omega", 10, 1), 1);
    ASSERT_EQ(root.AddPattern("$RGX id=[0-9]+;", 10, 0), 1);
    ASSERT_EQ(root.Init(), 1);
    std::vector<std::thread> threads;
    // The threads only count failures, and the one assertion runs after they have all been joined.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        // The thread number is copied because the loop variable changes while the thread runs. The
        // tree and the counter are shared by reference and outlive the threads, which are joined
        // below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const bool hit = (t + round) % 2 == 0;
                // The dots shift the text by one byte per thread, so the cuts every 7 bytes fall
                // in different places. For thread 2 in round 0, "id=0;" covers 108 to 112 and is
                // cut at 112.
                std::string data = std::string(100 + t, '.') + (hit ? "OMEGA id=" + std::to_string(round) + ";" : "none");
                std::vector<std::string> blocks;
                for (size_t at = 0; at < data.size(); at += 7)
                    blocks.push_back(data.substr(at, 7));
                Evaluation evaluation = EvaluatePatternSet(root, blocks);
                tagTRV_SEARCH_CONTEXT_RESULT* found = nullptr;
                // The number pattern starts after 100 + t dots and the 6 characters of "OMEGA ",
                // hence 106 + t. Its position is read only in rounds with a hit, since otherwise
                // the pointer stays null.
                const bool ok = evaluation.Returned == 1 &&
                                (evaluation.Result.State == TRV_SEARCH_STATE_MATCH) == hit &&
                                (evaluation.Context->GetResult("0:1", &found) == 1) == hit &&
                                (!hit || found->Position == static_cast<uint64_t>(106 + t));
                if (!ok)
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
