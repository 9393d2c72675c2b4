/*
 * Tests a value class holding an e-mail's subject, format and flags, plus the bit sets of formats
 * and flags on offer. Most cases start from one sample object whose values all differ, send it
 * through a configuration object or XML text, and compare the result field by field. The
 * configuration route carries all five values, the XML route just subject, format and flags.
 * Failed reads are checked too: they must leave the target as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_EmailOptions.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// The flags start out equal to the supported flags (7), so setting 5 afterwards keeps the two
// apart and a mix-up between them shows. The subject holds characters that XML must escape.
TRV_EmailOptions Distinct()
{
    TRV_EmailOptions options(0x43, 7, 6);
    options.SetSubject("Nightly <copy> & \"status\"");
    options.SetFlags(5);
    return options;
}

// Uses EXPECT throughout, so one failure lists every differing field rather than stopping at the
// first.
void ExpectSame(const TRV_EmailOptions& actual, const TRV_EmailOptions& expected)
{
    EXPECT_STREQ(actual.GetSubject(), expected.GetSubject());
    EXPECT_EQ(actual.GetFormat(), expected.GetFormat());
    EXPECT_EQ(actual.GetFlags(), expected.GetFlags());
    EXPECT_EQ(actual.GetSupportedFlags(), expected.GetSupportedFlags());
    EXPECT_EQ(actual.GetSupportedFormats(), expected.GetSupportedFormats());
}

// Joins the exporter's list of lines into one text, ending each with a newline, so that a test can
// search across lines or parse the result.
std::string Lines(TRV_XmlExporter& exporter)
{
    std::string text;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item) + "\n";
    return text;
}

}  // namespace

TEST(EmailOptions, ConstructorPresetsAndAccessors)
{
    // The configuration classes' 3, 3, 0: HTML and text offered, summary
    // and error list offered and included, HTML chosen.
    TRV_EmailOptions options(3, 3, 0);
    EXPECT_EQ(options.IsObjectValid(), 1u);
    EXPECT_EQ(options.GetSupportedFormats(), 3u);
    EXPECT_EQ(options.GetSupportedFlags(), 3u);
    EXPECT_EQ(options.GetFlags(), 3u);
    EXPECT_EQ(options.GetFormat(), 0u);
    EXPECT_STREQ(options.GetSubject(), "");

    // Three different arguments pin down their order: supported formats, supported flags, chosen
    // format.
    TRV_EmailOptions pdf(0x40, 1, 6);
    EXPECT_EQ(pdf.GetSupportedFormats(), 0x40u);
    EXPECT_EQ(pdf.GetSupportedFlags(), 1u);
    EXPECT_EQ(pdf.GetFormat(), 6u);

    // The setters are independent: narrowing the supported flags to 6 afterwards leaves the chosen
    // flags at 2.
    options.SetFormat(1);
    options.SetFlags(2);
    options.SetSupportedFlags(6);
    options.SetSupportedFormats(0x43);
    EXPECT_EQ(options.GetFormat(), 1u);
    EXPECT_EQ(options.GetFlags(), 2u);
    EXPECT_EQ(options.GetSupportedFlags(), 6u);
    EXPECT_EQ(options.GetSupportedFormats(), 0x43u);

    TRV_EmailOptions copy(options);
    ExpectSame(copy, options);
    TRV_EmailOptions assigned;
    assigned = Distinct();
    ExpectSame(assigned, Distinct());
}

// A subject that is too long is still stored, cut to its first 259 bytes, and the return value 0
// reports the cut. A null subject counts as success and empties the field.
TEST(EmailOptions, SubjectIsCutAt259Bytes)
{
    TRV_EmailOptions options;
    std::string longSubject(300, 's');
    EXPECT_EQ(options.SetSubject(longSubject.c_str()), 0);
    EXPECT_EQ(std::string(options.GetSubject()), longSubject.substr(0, 259));
    EXPECT_EQ(options.SetSubject("short"), 1);
    EXPECT_STREQ(options.GetSubject(), "short");
    EXPECT_EQ(options.SetSubject(nullptr), 1);
    EXPECT_STREQ(options.GetSubject(), "");
}

TEST(EmailOptions, FormatSupport)
{
    TRV_EmailOptions options(0x43, 3, 0);
    // 0x43 has bits 0, 1 and 6 set. Numbers from 32 up wrap round modulo 32: 38 tests bit 6 and 32
    // tests bit 0, both set, while 37 tests bit 5, which is clear.
    struct Case {
        uint32_t format;
        bool supported;
    } cases[] = {{0, true}, {1, true}, {6, true}, {5, false}, {2, false}, {38, true}, {32, true}, {37, false}};
    for (const Case& c : cases)
        EXPECT_EQ(options.IsFormatSupported(c.format) != 0, c.supported) << c.format;
}

TEST(EmailOptions, ConfigurationRoundTrip)
{
    TRV_EmailOptions options = Distinct();
    TRV_ConfigObj parent;
    parent.AddField("SendErrorNotifications", static_cast<uint32_t>(1), 0);
    ASSERT_EQ(options.Serialize(&parent, "ErrorNotifications"), 1);
    // Serialising again replaces the block instead of adding a second one.
    ASSERT_EQ(options.Serialize(&parent, "ErrorNotifications"), 1);
    // Two fields: the flag added above and the single block.
    EXPECT_EQ(parent.GetFieldCount(), 2u);
    TRV_ConfigObj* block = parent.GetConfigObj("ErrorNotifications");
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetField("Subject"), "Nightly <copy> & \"status\"");
    EXPECT_STREQ(block->GetField("Format"), "6");
    EXPECT_STREQ(block->GetField("Flags"), "5");
    EXPECT_STREQ(block->GetField("SupportedFlags"), "7");
    // Numbers are written in decimal, so 0x43 reads back as 67.
    EXPECT_STREQ(block->GetField("SupportedFormats"), "67");

    std::unique_ptr<TRV_ConfigObj> copy(parent.Clone());
    // Starts with other supported sets than the source, so the comparison proves that those are
    // read as well.
    TRV_EmailOptions read(3, 3, 0);
    ASSERT_EQ(read.Deserialize(copy.get(), "ErrorNotifications"), 1);
    ExpectSame(read, options);

    TRV_EmailOptions content;
    ASSERT_EQ(content.SetContent(&options), 1);
    ExpectSame(content, options);
}

TEST(EmailOptions, DeserializeFailures)
{
    TRV_EmailOptions options = Distinct();
    TRV_ConfigObj parent;
    EXPECT_EQ(options.Deserialize(&parent, "StatusNotifications"), 0);
    EXPECT_EQ(options.Deserialize(nullptr, "StatusNotifications"), 0);

    // The subject is valid and just the flags are not a number. Since the object must still equal
    // the sample afterwards, a read may not store the subject before all fields have passed.
    TRV_ConfigObj* block = parent.AddConfigObj("StatusNotifications");
    block->AddField("Subject", "changed", 0);
    block->AddField("Flags", "-", 0);
    ReportCapture capture;
    EXPECT_EQ(options.Deserialize(&parent, "StatusNotifications"), 0);
    ExpectSame(options, Distinct());
    EXPECT_TRUE(capture.Contains("TRV_EmailOptions::Deserialize: invalid value of Flags - -"));

    // Absent fields keep their values.
    block->DeleteField("Flags");
    ASSERT_EQ(options.Deserialize(&parent, "StatusNotifications"), 1);
    EXPECT_STREQ(options.GetSubject(), "changed");
    EXPECT_EQ(options.GetFlags(), 5u);
    // A null parent or a null name makes writing fail with 0.
    EXPECT_EQ(options.Serialize(nullptr, "X"), 0);
    EXPECT_EQ(options.Serialize(&parent, nullptr), 0);
}

TEST(EmailOptions, XmlRoundTrip)
{
    TRV_EmailOptions options = Distinct();
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(options.ExportXml(&exporter, 1, "error-notifications-options"), 1);
    std::string text = Lines(exporter);
    // Level 1 indents the element by two spaces and its children by four.
    EXPECT_NE(text.find("  <error-notifications-options>\n"
                        "    <subject>Nightly &lt;copy&gt; &amp; &quot;status&quot;</subject>\n"
                        "    <format>6</format>\n"
                        "    <flags>5</flags>\n"
                        "  </error-notifications-options>\n"),
              std::string::npos)
        << text;

    TRV_XmlFile file;
    TRV_XmlParser parser;
    ASSERT_EQ(parser.LoadXmlText(text.c_str(), &file), 1);
    TRV_XmlElement* element = nullptr;
    ASSERT_EQ(file.GetHeadItem(&element), 1);
    // The parser gives names in upper case, although the text has them in lower case.
    EXPECT_STREQ(element->GetName(), "ERROR-NOTIFICATIONS-OPTIONS");

    // The owner's supported sets stay; the user's choices come from XML.
    TRV_EmailOptions read(3, 3, 0);
    ASSERT_EQ(read.ImportXml(element), 1);
    EXPECT_STREQ(read.GetSubject(), options.GetSubject());
    EXPECT_EQ(read.GetFormat(), 6u);
    EXPECT_EQ(read.GetFlags(), 5u);
    EXPECT_EQ(read.GetSupportedFormats(), 3u);
    EXPECT_EQ(read.GetSupportedFlags(), 3u);
}

TEST(EmailOptions, XmlImportEdges)
{
    TRV_XmlParser parser;
    std::string subject(400, 'x');
    std::string text = "<opts><subject>" + subject + "</subject><flags>2</flags></opts>";
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlText(text.c_str(), &file), 1);
    TRV_XmlElement* element = nullptr;
    file.GetHeadItem(&element);
    TRV_EmailOptions options = Distinct();
    ASSERT_EQ(options.ImportXml(element), 1);
    // Unlike the setter, which returns 0 for a cut subject, the import succeeds with 400 bytes cut
    // to 259.
    EXPECT_EQ(std::string(options.GetSubject()), subject.substr(0, 259));
    EXPECT_EQ(options.GetFormat(), 6u);  // absent: kept
    EXPECT_EQ(options.GetFlags(), 2u);

    TRV_XmlFile badFile;
    // The format is not a number, so the import fails as a whole and the valid subject before it
    // is not taken over.
    ASSERT_EQ(parser.LoadXmlText("<opts><subject>s</subject><format>pdf</format></opts>", &badFile), 1);
    badFile.GetHeadItem(&element);
    ReportCapture capture;
    TRV_EmailOptions untouched = Distinct();
    EXPECT_EQ(untouched.ImportXml(element), 0);
    ExpectSame(untouched, Distinct());
    EXPECT_EQ(untouched.ImportXml(nullptr), 0);
}
