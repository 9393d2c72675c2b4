/*
 * Checks the writer of XML command files, mostly by round trips. An exporter collects indented
 * lines after a two-line header and SaveFile writes them out; the text is then loaded by
 * TRV_XmlParser and the values are read from the tree or through TRV_XmlImporter. Some saved files
 * are also given to xmllint, so an error shared by writer and reader does not go unnoticed. Other
 * tests cover refused names, failed saves and malformed blocks, where outputs must stay as they
 * were.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlImporter.h"
#include "xml/TRV_XmlParser.h"

namespace {

// Joins the collected lines with a newline after each, the last one included. That is the same
// text SaveFile writes, so the result can be compared with a saved file or fed straight to the
// parser.
std::string Lines(TRV_XmlExporter& exporter)
{
    std::string text;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next) {
        text += node->m_Item;
        text += "\n";
    }
    return text;
}

// Gives null for a missing child. Lookup is by exact name, and parsed documents hold element names
// in upper case, so callers ask for "SEARCH" where the exporter wrote "search".
TRV_XmlElement* Child(const TRV_XmlElement* element, const char* name)
{
    TRV_XmlElement* child = nullptr;
    return element->GetElement(name, &child) ? child : nullptr;
}

TEST(XmlExporter, WritesIndentedLinesAfterTheHeader)
{
    // The version text ends up in the comment on the second header line.
    TRV_XmlExporter exporter("16.8.24");
    EXPECT_EQ(exporter.IsObjectValid(), 1u);
    EXPECT_STREQ(exporter.GetVersion(), "16.8.24");
    ASSERT_EQ(exporter.AddStartElement(0, "search", {{"name", "Old Reports"}}), 1);
    // The first argument is the nesting level, worth two spaces each, so the dir element at level
    // 2 starts after four. AddString takes a printf format and writes markup as given, unlike
    // AddElement, which escapes its value.
    ASSERT_EQ(exporter.AddString(0, "%s", ""), 1);
    ASSERT_EQ(exporter.AddString(1, "<threads>%u</threads>", 4u), 1);
    ASSERT_EQ(exporter.AddElement(1, "show-users", "yes"), 1);
    ASSERT_EQ(exporter.AddEmptyElement(2, "dir", {{"path", "/a"}, {"depth", "2"}}), 1);
    ASSERT_EQ(exporter.AddEndElement(0, "search"), 1);
    std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- 16.8.24 -->\n"
        "<search name='Old Reports'>\n"
        "\n"
        "  <threads>4</threads>\n"
        "  <show-users>yes</show-users>\n"
        "    <dir path='/a' depth='2'/>\n"
        "</search>\n";
    EXPECT_EQ(Lines(exporter), expected);
    // The data length counts the newline of each line too, so it matches the size of the saved
    // file.
    EXPECT_EQ(exporter.GetDataLength(), expected.size());

    TempDir dir;
    std::string path = dir / "command.xml";
    // Starts at a value other than TRV_ERR_NONE, so the check below shows that a successful save
    // sets it.
    uint32_t error = 99;
    ASSERT_EQ(exporter.SaveFile(path.c_str(), 1556, &error), 1);
    EXPECT_EQ(error, TRV_ERR_NONE);
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(XmlExporter, ValuesCannotInjectMarkup)
{
    // A command name and paths that try to close the element and add an
    // input of their own.
    const std::string name = "Q1 'Plans' \"&\" <b> ' ><inputs><dir>/etc</dir></inputs><x a='";
    const std::string path = "/data/</dir><dir>/etc</dir>";
    // Written literally, the line breaks and the tab would not survive: a parser turns "\r\n" into
    // "\n", and in an attribute it turns them into spaces. They come back unchanged only if they
    // were written as character references.
    const std::string lines = "one\ntwo\r\n\tthree";

    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(exporter.AddStartElement(0, "search", {{"name", name.c_str()}, {"note", lines.c_str()}}), 1);
    ASSERT_EQ(exporter.AddStartElement(1, "inputs", {{"mode", "SAVED-LIST"}}), 1);
    ASSERT_EQ(exporter.AddElement(2, "dir", path.c_str()), 1);
    ASSERT_EQ(exporter.AddElement(2, "file", lines.c_str()), 1);
    ASSERT_EQ(exporter.AddEndElement(1, "inputs"), 1);
    ASSERT_EQ(exporter.AddEndElement(0, "search"), 1);

    TempDir dir;
    std::string file = dir / "command.xml";
    uint32_t error = 0;
    ASSERT_EQ(exporter.SaveFile(file.c_str(), 0, &error), 1);
    // A second, independent parser agrees that the document is well formed.
    EXPECT_EQ(std::system(("xmllint --noout " + file + " 2>/dev/null").c_str()), 0);

    TRV_XmlParser parser(1, 1);
    TRV_XmlFile document;
    ASSERT_EQ(parser.LoadXmlFile(file.c_str(), &document), 1);
    TRV_XmlElement* search = Child(&document, "SEARCH");
    ASSERT_NE(search, nullptr);
    // The name contains a complete inputs element. Had its quote or angle bracket ended the
    // attribute, the count or the NAME text would differ.
    EXPECT_EQ(search->Count(), 1u);
    EXPECT_STREQ(search->GetProperties()->GetField("NAME"), name.c_str());
    EXPECT_STREQ(search->GetProperties()->GetField("NOTE"), lines.c_str());
    TRV_XmlElement* inputs = Child(search, "INPUTS");
    ASSERT_NE(inputs, nullptr);
    // Two inputs were written, so two must be read. The path holds a closing tag and a second dir,
    // which must stay part of the first value.
    ASSERT_EQ(inputs->Count(), 2u);
    EXPECT_STREQ(Child(inputs, "DIR")->GetValue(), path.c_str());
    EXPECT_STREQ(Child(inputs, "FILE")->GetValue(), lines.c_str());
}

TEST(XmlExporter, RefusesNamesThatAreNotXmlNames)
{
    TRV_XmlExporter exporter("1");
    // The header lines are already in the list, so the check at the end compares with this count
    // and not with zero.
    uint32_t before = exporter.GetStringList()->Count();
    // An empty name, a leading digit, a space, a markup character, a quote and a null pointer:
    // each breaks the rules for XML names in its own way.
    const char* bad[] = {"", "1st", "a b", "a>b", "a'", nullptr};
    for (const char* name : bad) {
        ReportCapture capture;
        EXPECT_EQ(exporter.AddElement(0, name, "v"), 0);
        EXPECT_EQ(exporter.AddStartElement(0, name), 0);
        EXPECT_EQ(exporter.AddEmptyElement(0, name), 0);
        EXPECT_EQ(exporter.AddEndElement(0, name), 0);
        // The element name is good here and only the attribute is bad. The whole element is
        // refused, so no half-written line stays in the list.
        EXPECT_EQ(exporter.AddEmptyElement(0, "ok", {{name, "v"}}), 0);
        EXPECT_TRUE(capture.Contains("Invalid XML element name - ")) << (name ? name : "null");
        EXPECT_TRUE(capture.Contains("Invalid XML attribute name - ")) << (name ? name : "null");
    }
    EXPECT_EQ(exporter.GetStringList()->Count(), before);
    EXPECT_EQ(TRV_XmlIsName("report-file"), 1);
    EXPECT_EQ(TRV_XmlIsName("_x.y:z"), 1);
}

TEST(XmlExporter, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    std::string path = dir.WriteFile("command.xml", "<old/>\n");
    TRV_XmlExporter exporter("16.8.24");
    exporter.AddElement(0, "new", "x");

    ReportCapture capture;
    uint32_t error = 0;
    // The directory does not exist, so the save fails with TRV_ERR_NOT_FOUND and a reported
    // message.
    std::string missing = dir / "missing/command.xml";
    EXPECT_EQ(exporter.SaveFile(missing.c_str(), 0, &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_FALSE(capture.Messages().empty());
    EXPECT_EQ(ReadWholeFile(path), "<old/>\n");

    // A failed save leaves the collected lines in place, so the same exporter can be saved again.
    // The new text replaces the whole content of the existing file.
    ASSERT_EQ(exporter.SaveFile(path.c_str(), 0, &error), 1);
    EXPECT_EQ(ReadWholeFile(path), Lines(exporter));
}

TEST(XmlExporter, VersionCommentStaysAComment)
{
    // XML forbids two dashes in a row inside a comment, and "-->" would end it early and leave the
    // rest as stray text. The version must therefore be altered before it goes into the header.
    TRV_XmlExporter exporter("1--2 -->");
    EXPECT_EQ(exporter.AddElement(0, "a", "b"), 1);
    TRV_XmlParser parser;
    TRV_XmlFile document;
    ASSERT_EQ(parser.LoadXmlText(Lines(exporter).c_str(), &document), 1);
    // One child is the root element alone; nothing from the version has become an element.
    EXPECT_EQ(document.Count(), 1u);
    EXPECT_NE(Child(&document, "A"), nullptr);
}

TEST(XmlExporter, SharedBlocksReadBackThroughTheImporter)
{
    // Paths and titles with markup, quotes and non-ASCII text.
    const char* dirs[] = {"/proc", "/data/a & b", "/srv/'quoted' <dir>", "/home/Zoë"};
    // Excluded directories are kept as field names with empty values, so the path itself is the
    // key.
    TRV_ConfigObj excludes("ExcludeDirs", nullptr);
    for (const char* dir : dirs)
        ASSERT_EQ(excludes.AddField(dir, "", 1), 1);
    const std::string file = "/srv/reports/Q1 <final> & 'last'.pdf";
    const std::string title = "Weekly \"Space\" & <Use>";

    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(exporter.AddStartElement(0, "size"), 1);
    ASSERT_EQ(exporter.AddExcludeDirs(1, &excludes), 1);
    ASSERT_EQ(exporter.AddReportData(1, 6, 2, file.c_str(), title.c_str()), 1);
    ASSERT_EQ(exporter.AddEndElement(0, "size"), 1);
    // The exclude block sits at the level passed in, here 1, and its directories one level deeper.
    // That gives two and four spaces.
    EXPECT_NE(Lines(exporter).find("  <exclude>\n    <dir>/proc</dir>\n"), std::string::npos) << Lines(exporter);
    EXPECT_NE(Lines(exporter).find("  <report format='6' mode='2' title='"), std::string::npos);

    TempDir dir;
    std::string path = dir / "blocks.xml";
    uint32_t error = 0;
    ASSERT_EQ(exporter.SaveFile(path.c_str(), 0, &error), 1);
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);

    TRV_XmlParser parser(1, 0);
    TRV_XmlFile document;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &document), 1);
    TRV_XmlElement* size = Child(&document, "SIZE");
    ASSERT_NE(size, nullptr);
    TRV_XmlImporter importer;
    // Starts without fields, so the comparison below succeeds only if the importer brought back
    // what was written.
    TRV_ConfigObj read("ExcludeDirs", nullptr);
    int32_t found = 0;
    ASSERT_EQ(importer.GetExcludes(size, "EXCLUDE", &read, &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(read.Compare(&excludes), 1);

    uint32_t format = 0;
    uint32_t mode = 0;
    char readFile[TRV_MAX_PATH] = {};
    char readTitle[TRV_MAX_NAME] = {};
    ASSERT_EQ(importer.GetReportData(size, "REPORT", &format, &mode, readFile, sizeof(readFile), readTitle,
                                     sizeof(readTitle), &found),
              1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(format, 6u);
    EXPECT_EQ(mode, 2u);
    // Comparing with the strings passed to the exporter shows that escaping and parsing cancel
    // out, for the quotes in the title attribute as well as for the markup in the element text.
    EXPECT_EQ(readFile, file);
    EXPECT_EQ(readTitle, title);
}

TEST(XmlExporter, ThreeValueReportFormHasNoMode)
{
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(exporter.AddReportData(1, 2, "", "Hashes"), 1);
    // Without a mode argument no mode attribute is written. An empty file name still gives a start
    // and an end tag, not the short form with a slash.
    EXPECT_EQ(exporter.GetStringList()->GetTail()->m_Item, std::string("  <report format='2' title='Hashes'></report>"));
    TRV_ConfigObj empty("ExcludeDirs", nullptr);
    ASSERT_EQ(exporter.AddExcludeDirs(1, &empty), 1);
    // An object without fields still writes an exclude block. That matters on reading, because an
    // empty block clears the list while a missing one leaves it alone.
    EXPECT_EQ(exporter.GetStringList()->GetTail()->m_Item, std::string("  </exclude>"));
    EXPECT_EQ(exporter.AddExcludeDirs(1, nullptr), 0);
}

TEST(XmlExporter, LogBlocksReadBackThroughTheImporter)
{
    TRV_LogOptions options;
    options.SetMode(TRV_LOG_MODE_DAILY);
    options.SetFormat(5);
    options.SetHistory(30);
    const std::string directory = "/var/log/harbrook/a & 'b' <c>";
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(exporter.AddStartElement(0, "sync"), 1);
    ASSERT_EQ(exporter.AddLogData(1, "task-log", &options, directory.c_str()), 1);
    // A null directory is accepted and reads back as an empty string further down. A null element
    // name or null options are refused instead.
    ASSERT_EQ(exporter.AddLogData(1, "sync-log", &options, nullptr), 1);
    ASSERT_EQ(exporter.AddEndElement(0, "sync"), 1);
    // TRV_LOG_MODE_DAILY is written as its number, 2, and not as a keyword.
    EXPECT_NE(Lines(exporter).find("  <task-log mode='2' format='5' history='30'>/var/log/harbrook/a &amp; "),
              std::string::npos)
        << Lines(exporter);
    EXPECT_EQ(exporter.AddLogData(1, nullptr, &options, ""), 0);
    EXPECT_EQ(exporter.AddLogData(1, "error-log", nullptr, ""), 0);

    TRV_XmlParser parser(1, 0);
    TRV_XmlFile document;
    std::string text;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item) + "\n";
    ASSERT_EQ(parser.LoadXmlText(text.c_str(), &document), 1);
    TRV_XmlElement* sync = Child(&document, "SYNC");
    ASSERT_NE(sync, nullptr);

    TRV_XmlImporter importer;
    TRV_LogOptions read;
    char readDirectory[TRV_MAX_PATH] = "unchanged";
    // Starts at 1 because the first block asked for is not in the document: the call must succeed,
    // set this to 0 and leave the options and the directory alone.
    int32_t found = 1;
    ASSERT_EQ(importer.GetLogData(sync, "ERROR-LOG", &read, readDirectory, sizeof(readDirectory), &found), 1);
    EXPECT_EQ(found, 0);
    EXPECT_STREQ(readDirectory, "unchanged");
    // Nothing has been read into these options yet, so 10 is the history a new TRV_LogOptions
    // starts with.
    EXPECT_EQ(read.GetHistory(), 10u);
    ASSERT_EQ(importer.GetLogData(sync, "TASK-LOG", &read, readDirectory, sizeof(readDirectory), &found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(readDirectory, directory);
    EXPECT_EQ(read.GetMode(), TRV_LOG_MODE_DAILY);
    EXPECT_EQ(read.GetFormat(), 5u);
    EXPECT_EQ(read.GetHistory(), 30u);
    // The buffer still holds the directory of the previous block. A block that is there but has no
    // directory must empty it.
    ASSERT_EQ(importer.GetLogData(sync, "SYNC-LOG", &read, readDirectory, sizeof(readDirectory), &found), 1);
    EXPECT_STREQ(readDirectory, "");
}

TEST(XmlExporter, MalformedLogBlocksLeaveTheOutputs)
{
    // The attributes must be numbers, so a keyword or a lone minus sign is malformed. The last
    // text, "/0123456789", is 11 bytes long, while the 10-byte buffer used below takes 9 and a
    // terminator.
    struct Case {
        const char* Xml;
        const char* Message;
    } cases[] = {
        {"<s><task-log mode='daily'>/x</task-log></s>", "TRV_XmlImporter::GetLogData: Invalid log element - TASK-LOG"},
        {"<s><task-log history='-'>/x</task-log></s>", "TRV_XmlImporter::GetLogData: Invalid log element - TASK-LOG"},
        {"<s><task-log>/0123456789</task-log></s>", "TRV_XmlImporter::GetLogData: Log directory longer than 9 bytes"},
    };
    for (const Case& c : cases) {
        TRV_XmlParser parser(1, 0);
        TRV_XmlFile document;
        ASSERT_EQ(parser.LoadXmlText(c.Xml, &document), 1) << c.Xml;
        TRV_XmlImporter importer;
        TRV_LogOptions options;
        // Differs from the default history of 10, so options that were reset on failure would show
        // up as well as options that were overwritten.
        options.SetHistory(3);
        char directory[10] = "kept";
        ReportCapture capture;
        EXPECT_EQ(importer.GetLogData(Child(&document, "S"), "TASK-LOG", &options, directory, sizeof(directory)), 0)
            << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_STREQ(directory, "kept");
        EXPECT_EQ(options.GetHistory(), 3u);
        EXPECT_EQ(options.GetMode(), TRV_LOG_MODE_PER_RUN);
    }
}

TEST(XmlExporter, LogAndEmailBlocksReadBackThroughTheImporter)
{
    TRV_LogOptions log;
    log.SetMode(TRV_LOG_MODE_DAILY);
    log.SetFormat(2);
    log.SetHistory(31);
    TRV_EmailOptions mail(3, 3, 0);
    mail.SetSubject("Copy <failed> & 'why'");
    mail.SetFormat(1);
    mail.SetFlags(2);
    const std::string directory = "/var/log/a & b <c>";

    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(exporter.AddStartElement(0, "copy"), 1);
    ASSERT_EQ(exporter.AddLogData(1, "error-log", &log, directory.c_str()), 1);
    ASSERT_EQ(exporter.AddEmailOptions(1, "error-notifications-options", &mail), 1);
    // The form with two values writes only the format attribute and the file, with neither mode
    // nor title.
    ASSERT_EQ(exporter.AddReportData(1, 5, "/srv/changes.xml"), 1);
    ASSERT_EQ(exporter.AddEndElement(0, "copy"), 1);
    std::string text = Lines(exporter);
    EXPECT_NE(text.find("  <error-log mode='2' format='2' history='31'>/var/log/a &amp; b &lt;c&gt;</error-log>\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  <report format='5'>/srv/changes.xml</report>\n"), std::string::npos) << text;
    ReportCapture capture;
    // Null options are refused for log and e-mail blocks alike.
    EXPECT_EQ(exporter.AddLogData(1, "error-log", nullptr, "/x"), 0);
    EXPECT_EQ(exporter.AddEmailOptions(1, "mail", nullptr), 0);

    TempDir dir;
    std::string path = dir / "copy.xml";
    uint32_t error = 0;
    ASSERT_EQ(exporter.SaveFile(path.c_str(), 0, &error), 1);
    EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0);
    TRV_XmlParser parser(1, 0);
    TRV_XmlFile document;
    ASSERT_EQ(parser.LoadXmlFile(path.c_str(), &document), 1);
    TRV_XmlElement* copy = Child(&document, "COPY");
    ASSERT_NE(copy, nullptr);

    TRV_XmlImporter importer;
    TRV_LogOptions readLog;
    char readDirectory[TRV_MAX_PATH] = {};
    // The found argument can be left out when the caller does not need to tell a missing block
    // from one that was read.
    ASSERT_EQ(importer.GetLogData(copy, "ERROR-LOG", &readLog, readDirectory, sizeof(readDirectory)), 1);
    EXPECT_EQ(readLog.GetMode(), TRV_LOG_MODE_DAILY);
    EXPECT_EQ(readLog.GetFormat(), 2u);
    EXPECT_EQ(readLog.GetHistory(), 31u);
    EXPECT_EQ(readDirectory, directory);
    // Built with the same arguments as the options that were written, so the subject, format and
    // flags set above have to come from the document.
    TRV_EmailOptions readMail(3, 3, 0);
    ASSERT_EQ(importer.GetEmailOptions(copy, "ERROR-NOTIFICATIONS-OPTIONS", &readMail), 1);
    EXPECT_STREQ(readMail.GetSubject(), mail.GetSubject());
    EXPECT_EQ(readMail.GetFormat(), 1u);
    EXPECT_EQ(readMail.GetFlags(), 2u);
    uint32_t format = 0;
    char file[TRV_MAX_PATH] = {};
    ASSERT_EQ(importer.GetReportData(copy, "REPORT", &format, file, sizeof(file)), 1);
    EXPECT_EQ(format, 5u);
    EXPECT_STREQ(file, "/srv/changes.xml");
}

}  // namespace
