/*
 * Checks with GoogleTest how XML is loaded into a TRV_XmlFile tree and how element trees are
 * copied and deleted. Most tests set up a parser, load a file or a text into a document, then look
 * at the elements through ParsedChild, GetElementValue or the list of children. A load gives 1 on
 * success and 0 on refusal. The messages of a refusal are read through a ReportCapture, which has
 * to exist before the load it watches. A refused document leaves no children behind, and the same
 * parser and document can be loaded again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

const std::string kCommandFile = std::string(HBK_TEST_DATA_DIR) + "/xml/command.xml";

// Turns the status and out-pointer of GetElement into one pointer, null when there is no such
// child. The element still belongs to the tree, so callers never delete it and use it only while
// the document lives.
TRV_XmlElement* ParsedChild(const TRV_XmlElement* element, const char* name)
{
    TRV_XmlElement* child = nullptr;
    return element->GetElement(name, &child) ? child : nullptr;
}

TEST(XmlParser, HandsOverUpperCaseNamesAndValuesAsWritten)
{
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlFile(kCommandFile.c_str(), &file), 1);

    EXPECT_STREQ(file.GetName(), "");
    // The document is itself an element, and the top-level element of the XML is its single child.
    ASSERT_EQ(file.Count(), 1u);
    TRV_XmlElement* search = ParsedChild(&file, "SEARCH");
    ASSERT_NE(search, nullptr);
    // Names are stored in upper case and looked up exactly, so a caller has to ask for the
    // upper-case form. The same holds for the property names below, where a missing field gives
    // null.
    EXPECT_EQ(ParsedChild(&file, "search"), nullptr);
    EXPECT_STREQ(search->GetProperties()->GetField("NAME"), "Old Reports");
    EXPECT_STREQ(search->GetProperties()->GetField("MODE"), "Fast");
    EXPECT_EQ(search->GetProperties()->GetField("name"), nullptr);

    TRV_XmlElement* inputs = ParsedChild(search, "INPUTS");
    ASSERT_NE(inputs, nullptr);
    EXPECT_STREQ(inputs->GetProperties()->GetField("MODE"), "SAVED-LIST");
    // Repeated elements keep their order.
    const char* expected[][2] = {
        {"DIR", "/data/Reports & Plans"}, {"DIR", "/home/Ann/Documents"}, {"FILE", "/srv/share/list.txt"}};
    // Has to stop the test on a mismatch: the loop indexes expected with i, and a fourth child
    // would read past its three rows.
    ASSERT_EQ(inputs->Count(), 3u);
    int i = 0;
    for (auto* node = inputs->GetHead(); node; node = node->m_Next, ++i) {
        EXPECT_STREQ(node->m_Item->GetName(), expected[i][0]);
        EXPECT_STREQ(node->m_Item->GetValue(), expected[i][1]);
    }

    char text[64];
    ASSERT_EQ(search->GetElementValue("REPORT-FILE", text, sizeof(text)), 1);
    // The blanks at both ends belong to the value; the parser must not trim them.
    EXPECT_STREQ(text, "  /tmp/Out File.html  ");
    ASSERT_EQ(search->GetElementValue("TITLE", text, sizeof(text)), 1);
    // XML text cannot hold a bare '<', so the file has it in an escaped form and the value comes
    // back decoded.
    EXPECT_STREQ(text, "<Quarterly> \"Review\"");
    ASSERT_EQ(search->GetElementValue("THREADS", text, sizeof(text)), 1);
    EXPECT_STREQ(text, "4");
    EXPECT_STREQ(inputs->GetValue(), "");
}

TEST(XmlParser, DuplicateElementsOnlyWhenAllowed)
{
    TRV_XmlParser parser(0, 0);
    EXPECT_EQ(parser.GetAllowDuplicateElements(), 0);
    TRV_XmlFile file;
    {
        // The capture ends with its block, so the message of this load cannot satisfy the check of
        // the next one.
        ReportCapture capture;
        EXPECT_EQ(parser.LoadXmlFile(kCommandFile.c_str(), &file), 0);
        EXPECT_TRUE(capture.Contains("Duplicate XML element DIR in INPUTS - " + kCommandFile));
        EXPECT_EQ(file.Count(), 0u);
    }
    // Names that differ only in letter case are the same name.
    {
        ReportCapture capture;
        // Both names become B in upper case, which makes the second one a duplicate. The message
        // names the elements in upper case too.
        EXPECT_EQ(parser.LoadXmlText("<a><b>1</b><B>2</B></a>", &file), 0);
        EXPECT_TRUE(capture.Contains("Duplicate XML element B in A"));
    }
    // The setting can be changed between loads. The same text that was just refused now loads into
    // the same document.
    parser.SetAllowDuplicateElements(1);
    EXPECT_EQ(parser.GetAllowDuplicateElements(), 1);
    ASSERT_EQ(parser.LoadXmlText("<a><b>1</b><B>2</B></a>", &file), 1);
    TRV_XmlElement* a = ParsedChild(&file, "A");
    ASSERT_NE(a, nullptr);
    char value[8];
    // The first wins.
    ASSERT_EQ(a->GetElementValue("B", value, sizeof(value)), 1);
    EXPECT_STREQ(value, "1");
    // Both elements stay in the tree although a lookup by name reaches only the first. Reading the
    // second takes a walk through the list.
    EXPECT_EQ(a->Count(), 2u);
}

TEST(XmlParser, MalformedDocumentsAreRefusedAndLeaveNoTree)
{
    struct Case {
        const char* Text;
        const char* Message;
    };
    const Case cases[] = {
        {"<a><b></a>", "Invalid XML - XML text: Start-end tags mismatch at line 1"},
        {"<a>\n<b>\n</a>", "at line 3"},
        {"<a name='x>text</a>", "Invalid XML - XML text: "},
        {"<a>one</a><b>two</b>", "more than one top-level element"},
        {"", "Invalid XML - XML text: "},
        {"just text", "Invalid XML - XML text: "},
        {"<a", "Invalid XML - XML text: "},
    };
    TRV_XmlParser parser(1, 1);
    for (const Case& c : cases) {
        TRV_XmlFile file;
        // Fills the document first, so that the count of 0 at the end shows that a refused load
        // removes the earlier tree as well as its own partial one.
        ASSERT_EQ(parser.LoadXmlText("<old>kept?</old>", &file), 1);
        ReportCapture capture;
        EXPECT_EQ(parser.LoadXmlText(c.Text, &file), 0) << c.Text;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Text;
        // Relies on the capture being made after the good load: the first message is then the one
        // of the refused text.
        EXPECT_EQ(capture.Messages().at(0).Level, TRV_LEVEL_ERROR);
        EXPECT_EQ(file.Count(), 0u) << c.Text;
    }
}

TEST(XmlParser, MissingFileIsReported)
{
    TempDir dir;
    TRV_XmlParser parser;
    TRV_XmlFile file;
    ReportCapture capture;
    std::string path = dir / "absent.xml";
    EXPECT_EQ(parser.LoadXmlFile(path.c_str(), &file), 0);
    EXPECT_TRUE(capture.Contains("Cannot open XML file - " + path));
    // A null path or a null document is refused with 0 like any other failure.
    EXPECT_EQ(parser.LoadXmlFile(nullptr, &file), 0);
    EXPECT_EQ(parser.LoadXmlFile(path.c_str(), nullptr), 0);
}

TEST(XmlParser, BlindDoubleQuotesDropEnclosingQuotes)
{
    // Four values: a property and an element with a quote at both ends, an element with an opening
    // quote only, and one that is a single quote character.
    const char* text = "<inputs mode='\"FD-LIST\"'><dir>\"/data/x y\"</dir><file>\"half</file><q>\"</q></inputs>";
    struct Case {
        int BlindDQ;
        const char* Mode;
        const char* Dir;
    };
    const Case cases[] = {{1, "FD-LIST", "/data/x y"}, {0, "\"FD-LIST\"", "\"/data/x y\""}};
    for (const Case& c : cases) {
        TRV_XmlParser parser(1, 0);
        parser.SetEnableBlindDQ(c.BlindDQ);
        EXPECT_EQ(parser.GetEnableBlindDQ(), c.BlindDQ);
        TRV_XmlFile file;
        ASSERT_EQ(parser.LoadXmlText(text, &file), 1);
        TRV_XmlElement* inputs = ParsedChild(&file, "INPUTS");
        ASSERT_NE(inputs, nullptr);
        EXPECT_STREQ(inputs->GetProperties()->GetField("MODE"), c.Mode);
        char value[32];
        ASSERT_EQ(inputs->GetElementValue("DIR", value, sizeof(value)), 1);
        EXPECT_STREQ(value, c.Dir);
        ASSERT_EQ(inputs->GetElementValue("FILE", value, sizeof(value)), 1);
        // Dropping needs a pair, so this value stays the same with the setting on or off.
        EXPECT_STREQ(value, "\"half");
        ASSERT_EQ(inputs->GetElementValue("Q", value, sizeof(value)), 1);
        // A single quote is both the first and the last character, but it is not a pair. Taking it
        // for one would remove two characters from a text of length one.
        EXPECT_STREQ(value, "\"");
    }
}

TEST(XmlParser, NestingDepthIsBounded)
{
    // Builds one chain without siblings: a depth of 2 gives "<e><e></e></e>".
    auto nested = [](uint32_t depth) {
        std::string text;
        for (uint32_t i = 0; i < depth; ++i)
            text += "<e>";
        for (uint32_t i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile file;
    // The limit itself is still accepted and the first refusal comes one level deeper. The
    // document that holds the top-level element does not count as a level.
    EXPECT_EQ(parser.LoadXmlText(nested(TRV_XML_MAX_DEPTH).c_str(), &file), 1);
    ReportCapture capture;
    EXPECT_EQ(parser.LoadXmlText(nested(TRV_XML_MAX_DEPTH + 1).c_str(), &file), 0);
    EXPECT_TRUE(capture.Contains("nested deeper than 256 levels"));
    EXPECT_EQ(file.Count(), 0u);
}

// Far deeper than the limit: refused with the same error, no stack overflow
// (neither in the parser nor in deleting what was read before the refusal).
TEST(XmlParser, FarDeeperNestingIsRefusedCleanly)
{
    constexpr uint32_t kDepth = 200000;
    std::string text;
    for (uint32_t i = 0; i < kDepth; ++i)
        text += "<e>";
    for (uint32_t i = 0; i < kDepth; ++i)
        text += "</e>";
    TRV_XmlParser parser(0, 1);
    TRV_XmlFile file;
    ReportCapture capture;
    EXPECT_EQ(parser.LoadXmlText(text.c_str(), &file), 0);
    EXPECT_TRUE(capture.Contains("XML elements nested deeper than 256 levels - XML text"));
    EXPECT_EQ(file.Count(), 0u);
}

// Element trees built in memory may be deeper still: copying and deleting
// them keeps its own stack.
TEST(XmlElement, ADeepTreeCopiesAndDeletes)
{
    constexpr uint32_t kDepth = 200000;
    // Held by pointer so that the original can be destroyed while the copy is still in use.
    auto root = std::make_unique<TRV_XmlElement>();
    root->SetName("ROOT");
    TRV_XmlElement* level = root.get();
    for (uint32_t i = 0; i < kDepth; ++i) {
        auto* child = new TRV_XmlElement();
        child->SetName("E");
        // The parent takes the child over. The test deletes only the root, and level merely points
        // at the deepest element so far.
        ASSERT_EQ(level->AddElement(child), 1);
        level = child;
    }
    // Value and property sit only on the deepest element, so finding them in the copy shows that
    // it reached the bottom with its contents.
    level->SetValue("leaf");
    level->GetProperties()->AddField("A", "1", 1);
    TRV_XmlElement copy(*root);
    // A constructor returns no status, so a copy has to be asked whether it succeeded.
    ASSERT_EQ(copy.IsObjectValid(), 1u);
    const TRV_XmlElement* walk = &copy;
    // Counts steps down from the root, which is itself level 0; 200000 added children give 200000.
    // The walk is a loop because recursion this deep could exhaust the stack.
    uint32_t depth = 0;
    while (walk->GetHead()) {
        walk = walk->GetHead()->m_Item;
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_STREQ(walk->GetValue(), "leaf");
    EXPECT_STREQ(walk->GetProperties()->GetField("A"), "1");
    // The original goes first and the copy is cleared after it. If the two shared an element, it
    // would be deleted twice.
    root.reset();
    EXPECT_EQ(copy.ClearAll(), 1);
    EXPECT_EQ(copy.Count(), 0u);
}

TEST(XmlParser, EntitiesOfADoctypeAreNotExpanded)
{
    TempDir dir;
    std::string secret = dir.WriteFile("secret.txt", "boom");
    // Declares x as an external entity that names the file just written and y as an internal one,
    // then uses both after three references that need no declaration.
    std::string text = "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + secret +
                       "\"><!ENTITY y \"inner\">]><a>&amp;&lt;&#65;&x;&y;</a>";
    TRV_XmlParser parser(1, 1);
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlText(text.c_str(), &file), 1);
    TRV_XmlElement* a = ParsedChild(&file, "A");
    ASSERT_NE(a, nullptr);
    std::string value = a->GetValue();
    EXPECT_EQ(value.find("boom"), std::string::npos);
    EXPECT_EQ(value.find("inner"), std::string::npos);
    // The references XML defines itself are still decoded: &amp; gives '&', &lt; gives '<' and
    // &#65; gives 'A'. What stands for x and y after them is left open, as long as neither content
    // appears.
    EXPECT_EQ(value.substr(0, 3), "&<A");
}

TEST(XmlParser, FileFlagsAreKept)
{
    TRV_XmlParser parser;
    EXPECT_EQ(parser.GetFileFlags(), 0u);
    EXPECT_EQ(parser.GetEnableBlindDQ(), 0);
    parser.SetFileFlags(1546);
    EXPECT_EQ(parser.GetFileFlags(), 1546u);
    // An array can only use the default constructor, so its elements have to come out valid with
    // their settings off.
    TRV_XmlParser array[2];
    EXPECT_EQ(array[1].GetAllowDuplicateElements(), 0);
    EXPECT_EQ(array[1].IsObjectValid(), 1u);
}

}  // namespace
