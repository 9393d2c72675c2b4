/*
 * Checks TRV_LogOptions as a value of three numbers, mode, format and history, that has to survive
 * copying, a block in a TRV_ConfigObj and an XML element. Make builds the inputs through the
 * setters and ExpectSame compares through the getters, so the tests see the class through its
 * public interface alone. Each round trip writes the options, carries them through a clone or the
 * parser, and reads them into a second object. The failure tests start from values other than the
 * defaults, so a refused read that reset the object would show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_LogOptions.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

TRV_LogOptions Make(uint32_t mode, uint32_t format, uint32_t history)
{
    TRV_LogOptions options;
    options.SetMode(mode);
    options.SetFormat(format);
    options.SetHistory(history);
    return options;
}

// Uses EXPECT and not ASSERT, so that one differing member does not hide the other two.
void ExpectSame(const TRV_LogOptions& actual, const TRV_LogOptions& expected)
{
    EXPECT_EQ(actual.GetMode(), expected.GetMode());
    EXPECT_EQ(actual.GetFormat(), expected.GetFormat());
    EXPECT_EQ(actual.GetHistory(), expected.GetHistory());
}

}  // namespace

TEST(LogOptions, DefaultsAccessorsAndCopies)
{
    TRV_LogOptions options;
    EXPECT_EQ(options.IsObjectValid(), 1u);
    EXPECT_EQ(options.GetMode(), 0u);
    EXPECT_EQ(options.GetFormat(), 1u);
    EXPECT_EQ(options.GetHistory(), 10u);

    // 3, 2 and 30 differ from each other and from the defaults 0, 1 and 10, so a setter that wrote
    // the wrong member would show.
    TRV_LogOptions set = Make(3, 2, 30);
    EXPECT_EQ(set.GetMode(), 3u);
    EXPECT_EQ(set.GetFormat(), 2u);
    EXPECT_EQ(set.GetHistory(), 30u);
    TRV_LogOptions copy(set);
    ExpectSame(copy, set);
    // options still holds the defaults here, so the assignment has to change all three members to
    // pass.
    options = set;
    ExpectSame(options, set);
}

TEST(LogOptions, FileExtensions)
{
    // 3, 4 and 99 expect the "txt" of the default format 1: an unknown number still yields a
    // usable extension.
    struct Case {
        uint32_t format;
        const char* extension;
    } cases[] = {{0, "html"}, {1, "txt"}, {2, "csv"}, {3, "txt"}, {4, "txt"}, {5, "xml"}, {6, "pdf"}, {99, "txt"}};
    TRV_LogOptions options;
    for (const Case& c : cases) {
        options.SetFormat(c.format);
        EXPECT_STREQ(options.GetFileExtension(), c.extension) << c.format;
    }
}

TEST(LogOptions, ConfigurationRoundTrip)
{
    TRV_LogOptions task = Make(2, 2, 5);
    // History 0 has to be stored and read as a real value; if it were lost, readError would keep
    // its default of 10.
    TRV_LogOptions error = Make(3, 1, 0);
    TRV_ConfigObj parent;
    ASSERT_EQ(task.Serialize(&parent, "TaskLog"), 1);
    ASSERT_EQ(error.Serialize(&parent, "ErrorLog"), 1);
    ASSERT_EQ(task.Serialize(&parent, "TaskLog"), 1);  // replaced, not added
    EXPECT_EQ(parent.GetFieldCount(), 2u);
    TRV_ConfigObj* block = parent.GetConfigObj("TaskLog");
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetField("Mode"), "2");
    EXPECT_STREQ(block->GetField("Format"), "2");
    EXPECT_STREQ(block->GetField("History"), "5");

    // The caller owns the clone. Reading from it shows that the blocks are copied along with the
    // parent.
    std::unique_ptr<TRV_ConfigObj> copy(parent.Clone());
    TRV_LogOptions readTask;
    TRV_LogOptions readError;
    ASSERT_EQ(readTask.Deserialize(copy.get(), "TaskLog"), 1);
    ASSERT_EQ(readError.Deserialize(copy.get(), "ErrorLog"), 1);
    ExpectSame(readTask, task);
    ExpectSame(readError, error);

    TRV_LogOptions content;
    ASSERT_EQ(content.SetContent(&error), 1);
    ExpectSame(content, error);
    EXPECT_EQ(content.SetContent(nullptr), 0);
}

TEST(LogOptions, DeserializeFailures)
{
    TRV_LogOptions options = Make(1, 2, 3);
    TRV_ConfigObj parent;
    // First the block is missing, then the name belongs to a plain text field; both make
    // Deserialize return 0.
    EXPECT_EQ(options.Deserialize(&parent, "SyncLog"), 0);
    parent.AddField("SyncLog", "not a block", 0);
    EXPECT_EQ(options.Deserialize(&parent, "SyncLog"), 0);

    TRV_ConfigObj other;
    TRV_ConfigObj* block = other.AddConfigObj("SyncLog");
    // Mode 2 is valid by itself, but 4294967296 is one more than 32 bits can hold, so the whole
    // block is refused and Mode stays 1.
    block->AddField("Mode", static_cast<uint32_t>(2), 0);
    block->AddField("History", "4294967296", 0);  // beyond 32 bits
    ReportCapture capture;
    EXPECT_EQ(options.Deserialize(&other, "SyncLog"), 0);
    ExpectSame(options, Make(1, 2, 3));
    EXPECT_TRUE(capture.Contains("TRV_LogOptions::Deserialize: invalid value of History - 4294967296"));

    // Without the bad field the same block is taken: Mode goes from 1 to 2, while Format 2 and
    // History 3 are absent from it and stay.
    block->DeleteField("History");
    ASSERT_EQ(options.Deserialize(&other, "SyncLog"), 1);
    ExpectSame(options, Make(2, 2, 3));
}

TEST(LogOptions, XmlRoundTrip)
{
    TRV_LogOptions options = Make(2, 2, 14);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(options.ExportXml(&exporter, 1, "task-log", "/var/log/a&b"), 1);
    ASSERT_EQ(Make(0, 1, 10).ExportXml(&exporter, 1, "error-log"), 1);
    // The two elements (after the declaration and comment) inside a root.
    std::string text = "<settings>\n";
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next) {
        std::string line = node->m_Item;
        // rfind from position 0 can match only at the start of the line. Lines without the
        // two-space indent are dropped, which leaves the elements exported at level 1.
        if (line.rfind("  <", 0) == 0)
            text += line + "\n";
    }
    text += "</settings>\n";
    // The ampersand has to leave as an entity, or the text would not be well-formed XML; the
    // parser turns it back below.
    EXPECT_NE(text.find("  <task-log mode='2' format='2' history='14'>/var/log/a&amp;b</task-log>\n"), std::string::npos)
        << text;

    TRV_XmlFile file;
    TRV_XmlParser parser;
    ASSERT_EQ(parser.LoadXmlText(text.c_str(), &file), 1);
    TRV_XmlElement* settings = nullptr;
    ASSERT_EQ(file.GetHeadItem(&settings), 1);
    TRV_XmlElement* task = nullptr;
    TRV_XmlElement* error = nullptr;
    // The names were written in lower case and are asked for in upper case, so the lookup must not
    // depend on the case as written.
    ASSERT_EQ(settings->GetElement("TASK-LOG", &task), 1);
    ASSERT_EQ(settings->GetElement("ERROR-LOG", &error), 1);
    EXPECT_STREQ(task->GetValue(), "/var/log/a&b");
    EXPECT_STREQ(error->GetValue(), "");

    // 3, 3, 3 differs in each member from both expected results, so a member that the import
    // skipped cannot pass by chance.
    TRV_LogOptions readTask = Make(3, 3, 3);
    ASSERT_EQ(readTask.ImportXml(task), 1);
    ExpectSame(readTask, options);
    TRV_LogOptions readError = Make(3, 3, 3);
    ASSERT_EQ(readError.ImportXml(error), 1);
    ExpectSame(readError, Make(0, 1, 10));
}

TEST(LogOptions, XmlImportEdges)
{
    TRV_XmlParser parser;
    TRV_XmlFile file;
    ASSERT_EQ(parser.LoadXmlText("<log history='7'>/x</log>", &file), 1);
    TRV_XmlElement* element = nullptr;
    file.GetHeadItem(&element);
    TRV_LogOptions options = Make(3, 2, 1);
    ASSERT_EQ(options.ImportXml(element), 1);
    ExpectSame(options, Make(3, 2, 7));  // absent attributes kept

    TRV_XmlFile badFile;
    ASSERT_EQ(parser.LoadXmlText("<log mode='daily' history='7'/>", &badFile), 1);
    badFile.GetHeadItem(&element);
    ReportCapture capture;
    // "daily" is not a number; it must fail the import and not be read as 0, so the mode stays 3.
    EXPECT_EQ(options.ImportXml(element), 0);
    ExpectSame(options, Make(3, 2, 7));
    EXPECT_EQ(options.ImportXml(nullptr), 0);
    TRV_XmlExporter exporter("1");
    EXPECT_EQ(options.ExportXml(nullptr, 0, "log"), 0);
    EXPECT_EQ(options.ExportXml(&exporter, 0, nullptr), 0);
}
