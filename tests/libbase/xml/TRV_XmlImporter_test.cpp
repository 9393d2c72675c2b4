/*
 * Checks how typed values and whole settings blocks are read from a parsed XML tree. The first
 * fixture loads one settings element and reads its attributes and child elements through the
 * Property and Value calls, which must behave alike. The second parses a small document for each
 * case and reads exclude, report, log and e-mail blocks from it. Outputs are filled with known
 * values beforehand, so a test can tell whether a call replaced them, used the default or left
 * them alone. ReportCapture collects the messages that go with failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_EmailOptions.h"
#include "options/TRV_LogOptions.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlImporter.h"
#include "xml/TRV_XmlParser.h"

namespace {

// The entry with a null name ends the table; its 0 belongs to no keyword.
const tagTRV_XML_ENUM kModes[] = {
    {0, "MANUAL"},
    {1, "AUTO-EXTENSION"},
    {2, "AUTO-USER"},
    {0, nullptr},
};

// Every value appears both as a child element and as an attribute.
class XmlImporterTest : public ::testing::Test {
protected:
    // The parser is local and gone before a test body runs, so the tree in m_File must stand on
    // its own.
    void SetUp() override
    {
        const char* text =
            "<settings name='Weekly' empty='' threads='8' negative='-1' big='18446744073709551615' "
            "over32='4294967296' spaced=' 12 ' bad='12x' on='Yes' off='FALSE' one='1' maybe='maybe' "
            "mask='0x1F' lower='ff' long='123456789' nothex='xyz' mode='auto-user' unknown='AUTO'>"
            "<name>Weekly</name><empty></empty><threads>8</threads><negative>-1</negative>"
            "<big>18446744073709551615</big><over32>4294967296</over32><spaced> 12 </spaced><bad>12x</bad>"
            "<on>Yes</on><off>FALSE</off><one>1</one><maybe>maybe</maybe>"
            "<mode>AUTO-EXTENSION</mode><unknown>AUTO</unknown></settings>";
        TRV_XmlParser parser(1, 1);
        ASSERT_EQ(parser.LoadXmlText(text, &m_File), 1);
        ASSERT_EQ(m_File.GetElement("SETTINGS", &m_Settings), 1);
    }

    TRV_XmlFile m_File;
    // Points into the tree owned by m_File and must not be deleted.
    TRV_XmlElement* m_Settings = nullptr;
    TRV_XmlImporter m_Importer;
};

TEST_F(XmlImporterTest, Strings)
{
    for (bool property : {false, true}) {
        // Hides which of the two calls is made, so both sources go through the same checks.
        auto get = [&](const char* name, const char* defaultValue, char* buffer, uint32_t capacity) {
            return property ? m_Importer.GetStringProperty(m_Settings, name, defaultValue, buffer, capacity)
                            : m_Importer.GetStringValue(m_Settings, name, defaultValue, buffer, capacity);
        };
        char buffer[16] = "stale";
        // With a null default a missing value gives 0 and leaves the buffer alone. With a default
        // text, the next call copies it and gives 1.
        EXPECT_EQ(get("MISSING", nullptr, buffer, sizeof(buffer)), 0);
        EXPECT_STREQ(buffer, "stale");
        EXPECT_EQ(get("MISSING", "fallback", buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "fallback");
        EXPECT_EQ(get("NAME", "fallback", buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "Weekly");
        // A value that is there but empty counts as found, so the default is not used.
        EXPECT_EQ(get("EMPTY", "fallback", buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, "");
        // The parser has turned the names into upper case and the lookup does not fold its
        // argument, so "name" is not found.
        EXPECT_EQ(get("name", nullptr, buffer, sizeof(buffer)), 0);

        ReportCapture capture;
        char small[4];
        // The cut text stays in the buffer although the call fails: 4 bytes hold "Wee" and the
        // terminator.
        EXPECT_EQ(get("NAME", nullptr, small, sizeof(small)), 0);
        EXPECT_STREQ(small, "Wee");
        EXPECT_TRUE(capture.Contains("Value of NAME longer than 3 bytes"));
    }
    char buffer[8] = "stale";
    // A null element is treated like one that lacks the value: failure without a default, the
    // default otherwise.
    EXPECT_EQ(m_Importer.GetStringValue(nullptr, "NAME", nullptr, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(m_Importer.GetStringValue(nullptr, "NAME", "d", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "d");
}

TEST_F(XmlImporterTest, Numbers)
{
    // The 32-bit and 64-bit reads have separate results because they part on large numbers.
    // 4294967296 is one more than 32 bits can hold, so it fails there and is read in full as 64
    // bits. "-1" is accepted by both and wraps to all bits set. Blanks around a number are
    // ignored, but a letter after it or an empty text is an error.
    struct Case {
        const char* Name;
        int Result32;
        uint32_t Value32;
        int Result64;
        uint64_t Value64;
    };
    // Default 5 wherever the value is missing or malformed.
    const Case cases[] = {
        {"THREADS", 1, 8, 1, 8},
        {"MISSING", 1, 5, 1, 5},
        {"NEGATIVE", 1, 0xFFFFFFFFu, 1, 0xFFFFFFFFFFFFFFFFull},
        {"BIG", 0, 5, 1, 18446744073709551615ull},
        {"OVER32", 0, 5, 1, 4294967296ull},
        {"SPACED", 1, 12, 1, 12},
        {"BAD", 0, 5, 0, 5},
        {"EMPTY", 0, 5, 0, 5},
    };
    for (bool property : {false, true}) {
        for (const Case& c : cases) {
            ReportCapture capture;
            // Both start at 0, so the 5 expected after a failed read shows that the default is
            // written then too.
            uint32_t value32 = 0;
            uint64_t value64 = 0;
            // The type of the default selects the overload: 5u reads 32 bits, uint64_t{5} reads
            // 64.
            int result32 = property ? m_Importer.GetNumProperty(m_Settings, c.Name, 5u, &value32)
                                    : m_Importer.GetNumValue(m_Settings, c.Name, 5u, &value32);
            int result64 = property ? m_Importer.GetNumProperty(m_Settings, c.Name, uint64_t{5}, &value64)
                                    : m_Importer.GetNumValue(m_Settings, c.Name, uint64_t{5}, &value64);
            EXPECT_EQ(result32, c.Result32) << c.Name << (property ? " property" : " value");
            EXPECT_EQ(value32, c.Value32) << c.Name;
            EXPECT_EQ(result64, c.Result64) << c.Name;
            EXPECT_EQ(value64, c.Value64) << c.Name;
            if (!c.Result32) {
                EXPECT_TRUE(capture.Contains(std::string("Invalid number value of ") + c.Name)) << c.Name;
            }
        }
    }
}

TEST_F(XmlImporterTest, YesNoValues)
{
    // The default of 7 is neither yes nor no and must come back as it is, not turned into 1.
    // "Yes", "FALSE" and "1" are all accepted, so letter case does not matter.
    struct Case {
        const char* Name;
        int Result;
        int32_t Value;
    };
    const Case cases[] = {
        {"ON", 1, 1}, {"OFF", 1, 0}, {"ONE", 1, 1}, {"MISSING", 1, 7}, {"MAYBE", 0, 7}, {"EMPTY", 0, 7},
    };
    for (bool property : {false, true}) {
        for (const Case& c : cases) {
            ReportCapture capture;
            int32_t value = -3;
            int result = property ? m_Importer.GetBoolProperty(m_Settings, c.Name, 7, &value)
                                  : m_Importer.GetBoolValue(m_Settings, c.Name, 7, &value);
            EXPECT_EQ(result, c.Result) << c.Name;
            EXPECT_EQ(value, c.Value) << c.Name;
            // A message is expected exactly when the call fails; a missing value quietly takes the
            // default.
            EXPECT_EQ(capture.Contains("Invalid yes/no value of"), c.Result == 0) << c.Name;
        }
    }
}

TEST_F(XmlImporterTest, HexValues)
{
    // These samples exist only as attributes, so there is no loop over both sources here.
    struct Case {
        const char* Name;
        int Result;
        uint32_t Value;
    };
    // The "0x" prefix is optional and lower-case digits are accepted. LONG has nine hexadecimal
    // digits, one more than 32 bits can hold, so it fails and gives the default of 0xAB.
    const Case cases[] = {
        {"MASK", 1, 0x1F}, {"LOWER", 1, 0xFF}, {"MISSING", 1, 0xAB}, {"LONG", 0, 0xAB}, {"NOTHEX", 0, 0xAB},
    };
    for (const Case& c : cases) {
        ReportCapture capture;
        uint32_t value = 0;
        EXPECT_EQ(m_Importer.GetHexProperty(m_Settings, c.Name, 0xAB, &value), c.Result) << c.Name;
        EXPECT_EQ(value, c.Value) << c.Name;
        EXPECT_EQ(capture.Contains("Invalid hexadecimal value of"), c.Result == 0) << c.Name;
    }
}

TEST_F(XmlImporterTest, KeywordTables)
{
    uint32_t value = 99;
    // The child element says AUTO-EXTENSION and the attribute auto-user, so the results 1 and 2
    // show which of them was read. The second also shows that keywords match in any letter case.
    EXPECT_EQ(m_Importer.GetEnumValue(m_Settings, "MODE", kModes, 0, &value), 1);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(m_Importer.GetEnumProperty(m_Settings, "MODE", kModes, 0, &value, 0), 1);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(m_Importer.GetEnumValue(m_Settings, "MISSING", kModes, 2, &value), 1);
    EXPECT_EQ(value, 2u);
    EXPECT_EQ(m_Importer.GetEnumProperty(m_Settings, "MISSING", kModes, 1, &value, 0), 1);
    EXPECT_EQ(value, 1u);
    {
        ReportCapture capture;
        // The last argument makes the attribute mandatory: with 1 a missing one is an error, with
        // 0 it quietly takes the default.
        EXPECT_EQ(m_Importer.GetEnumProperty(m_Settings, "MISSING", kModes, 1, &value, 1), 0);
        EXPECT_EQ(value, 1u);
        EXPECT_TRUE(capture.Contains("Missing value of MISSING"));
    }
    for (bool property : {false, true}) {
        ReportCapture capture;
        // Set to a number outside the table, so the 0 below can only be the default, written
        // although the call fails. AUTO is the beginning of two keywords, which is not enough for
        // a match.
        value = 99;
        int result = property ? m_Importer.GetEnumProperty(m_Settings, "UNKNOWN", kModes, 0, &value, 0)
                              : m_Importer.GetEnumValue(m_Settings, "UNKNOWN", kModes, 0, &value);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(value, 0u);
        EXPECT_TRUE(capture.Contains("Unknown keyword for UNKNOWN - AUTO"));
    }
}

// The shared blocks of the operation settings: a block that is there
// replaces the outputs, a missing one leaves them, a malformed one fails
// and leaves them too.
class XmlBlocksTest : public ::testing::Test {
protected:
    // Wraps the body in a size element, loads it into m_File and returns that element, or null if
    // it does not parse. The tests call this once for each case on the same m_File, so loading has
    // to replace the previous document. Use the returned pointer only until the next call.
    TRV_XmlElement* Parse(const std::string& body)
    {
        TRV_XmlParser parser(1, 0);
        if (parser.LoadXmlText(("<size>" + body + "</size>").c_str(), &m_File) != 1)
            return nullptr;
        TRV_XmlElement* size = nullptr;
        return m_File.GetElement("SIZE", &size) ? size : nullptr;
    }

    TRV_XmlFile m_File;
    TRV_XmlImporter m_Importer;
};

TEST_F(XmlBlocksTest, Excludes)
{
    // A directory listed twice is kept once, while "/proc" and "/Proc" are two entries and blanks
    // around a path are part of it. Found is 1 even where the result is 0, which tells a malformed
    // block from a missing one.
    struct Case {
        std::string Body;
        int Result;
        int32_t Found;
        std::vector<std::string> Dirs;  // the object afterwards
        const char* Message;
    } cases[] = {
        {"", 1, 0, {"/old"}, nullptr},
        {"<exclude/>", 1, 1, {}, nullptr},
        {"<exclude><dir>/proc</dir><dir> /a b </dir></exclude>", 1, 1, {"/proc", " /a b "}, nullptr},
        {"<exclude><dir>/proc</dir><dir>/proc</dir><dir>/Proc</dir></exclude>", 1, 1, {"/proc", "/Proc"}, nullptr},
        {"<exclude><dir>/proc</dir><file>/x</file></exclude>", 0, 1, {"/old"},
         "Invalid element 'FILE' in exclude list"},
        {"<exclude><dir></dir></exclude>", 0, 1, {"/old"}, "Excluded directory is empty"},
        {"<exclude><dir>/" + std::string(TRV_MAX_PATH, 'a') + "</dir></exclude>", 0, 1, {"/old"},
         "Excluded directory longer than 4095 bytes"},
    };
    for (const Case& c : cases) {
        TRV_XmlElement* size = Parse(c.Body);
        ASSERT_NE(size, nullptr) << c.Body;
        TRV_ConfigObj excludes("ExcludeDirs", nullptr);
        // The old entry must vanish on success and survive a failure. In the case with the stray
        // file element a good "/proc" comes first, so the list may be replaced only after the
        // whole block has been checked.
        excludes.AddField("/old", "", 1);
        ReportCapture capture;
        int32_t found = -1;
        EXPECT_EQ(m_Importer.GetExcludes(size, "EXCLUDE", &excludes, &found), c.Result) << c.Body;
        EXPECT_EQ(found, c.Found) << c.Body;
        std::vector<std::string> dirs;
        for (const TRV_Field* field = excludes.GetFieldList()->GetHead(); field; field = field->GetNext()) {
            dirs.emplace_back(field->GetName());
            EXPECT_STREQ(field->GetValue(), "");
        }
        EXPECT_EQ(dirs, c.Dirs) << c.Body;
        // Replacing the fields must not touch the name of the object that holds them.
        EXPECT_STREQ(excludes.GetName(), "ExcludeDirs");
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        }
    }
}

TEST_F(XmlBlocksTest, ReportData)
{
    // As long as the whole buffer, so there is no room left for the terminator; the file name
    // below is built the same way.
    const std::string longTitle(TRV_MAX_NAME, 't');
    const std::string longFile(TRV_MAX_PATH, 'f');
    // An attribute that is absent keeps its output, but the element text is the file name and
    // replaces it even when empty. So "<report/>" leaves 9, 9 and "Old" and clears the file. One
    // bad attribute or a text that is too long fails the call, and then none of the four outputs
    // may change.
    struct Case {
        std::string Body;
        int Result;
        int32_t Found;
        uint32_t Format, Mode;
        const char* File;
        const char* Title;
    } cases[] = {
        // Outputs start as 9, 9, "/old", "Old".
        {"", 1, 0, 9, 9, "/old", "Old"},
        {"<report format='6' mode='2' title='T'>/r.pdf</report>", 1, 1, 6, 2, "/r.pdf", "T"},
        {"<report format='1'></report>", 1, 1, 1, 9, "", "Old"},
        {"<report/>", 1, 1, 9, 9, "", "Old"},
        {"<report format='x6'>/r</report>", 0, 1, 9, 9, "/old", "Old"},
        {"<report mode='-'>/r</report>", 0, 1, 9, 9, "/old", "Old"},
        {"<report title='" + longTitle + "'>/r</report>", 0, 1, 9, 9, "/old", "Old"},
        {"<report>" + longFile + "</report>", 0, 1, 9, 9, "/old", "Old"},
    };
    for (const Case& c : cases) {
        TRV_XmlElement* size = Parse(c.Body);
        ASSERT_NE(size, nullptr) << c.Body;
        uint32_t format = 9;
        uint32_t mode = 9;
        char file[TRV_MAX_PATH] = "/old";
        char title[TRV_MAX_NAME] = "Old";
        int32_t found = -1;
        ReportCapture capture;
        EXPECT_EQ(m_Importer.GetReportData(size, "REPORT", &format, &mode, file, sizeof(file), title, sizeof(title),
                                           &found),
                  c.Result)
            << c.Body;
        EXPECT_EQ(found, c.Found) << c.Body;
        EXPECT_EQ(format, c.Format) << c.Body;
        EXPECT_EQ(mode, c.Mode) << c.Body;
        EXPECT_STREQ(file, c.File) << c.Body;
        EXPECT_STREQ(title, c.Title) << c.Body;
        // Malformed attributes and texts that are too long share this one message, and it must not
        // appear for a block that is missing or good.
        EXPECT_EQ(capture.Contains("Invalid report element - REPORT"), c.Result == 0) << c.Body;
    }

    // The three-value form does not look at the mode.
    TRV_XmlElement* size = Parse("<report format='5' mode='bad' title='Hashes'>/h.xml</report>");
    ASSERT_NE(size, nullptr);
    uint32_t format = 0;
    char file[TRV_MAX_PATH] = {};
    char title[TRV_MAX_NAME] = {};
    // With the four-value form this block would fail, as its mode is not a number.
    EXPECT_EQ(m_Importer.GetReportData(size, "REPORT", &format, file, sizeof(file), title, sizeof(title)), 1);
    EXPECT_EQ(format, 5u);
    EXPECT_STREQ(file, "/h.xml");
    EXPECT_STREQ(title, "Hashes");
}

TEST_F(XmlBlocksTest, TwoValueReportData)
{
    // This form takes only the format and the file, so a bad mode and a title in the document do
    // no harm. A bad format still fails the call and leaves the file as it was.
    struct Case {
        std::string Body;
        int Result;
        uint32_t Format;
        const char* File;
    } cases[] = {
        // Outputs start as 9 and "/old".
        {"", 1, 9, "/old"},
        {"<report format='5' mode='bad' title='ignored'>/c.xml</report>", 1, 5, "/c.xml"},
        {"<report/>", 1, 9, ""},
        {"<report format='five'>/c.xml</report>", 0, 9, "/old"},
        {"<report>" + std::string(TRV_MAX_PATH, 'f') + "</report>", 0, 9, "/old"},
    };
    for (const Case& c : cases) {
        TRV_XmlElement* size = Parse(c.Body);
        ASSERT_NE(size, nullptr) << c.Body;
        uint32_t format = 9;
        char file[TRV_MAX_PATH] = "/old";
        ReportCapture capture;
        EXPECT_EQ(m_Importer.GetReportData(size, "REPORT", &format, file, sizeof(file)), c.Result) << c.Body;
        EXPECT_EQ(format, c.Format) << c.Body;
        EXPECT_STREQ(file, c.File) << c.Body;
    }
}

TEST_F(XmlBlocksTest, LogData)
{
    // "<task-log history='5'/>" changes the history and keeps mode and format, yet it clears the
    // directory, because the element text always replaces it. The mode has to be a number, so
    // "daily" fails the call.
    struct Case {
        std::string Body;
        int Result;
        int32_t Found;
        uint32_t Mode, Format, History;
        const char* Directory;
        const char* Message;
    } cases[] = {
        // Outputs start as mode 3, format 2, history 7 and "/old".
        {"", 1, 0, 3, 2, 7, "/old", nullptr},
        {"<task-log mode='1' format='4' history='30'>/var/log/hbk</task-log>", 1, 1, 1, 4, 30, "/var/log/hbk",
         nullptr},
        {"<task-log history='5'/>", 1, 1, 3, 2, 5, "", nullptr},
        {"<task-log mode='daily'>/var/log</task-log>", 0, 1, 3, 2, 7, "/old", "Invalid log element - TASK-LOG"},
        {"<task-log>/" + std::string(TRV_MAX_PATH, 'd') + "</task-log>", 0, 1, 3, 2, 7, "/old",
         "Log directory longer than 4095 bytes"},
    };
    for (const Case& c : cases) {
        TRV_XmlElement* size = Parse(c.Body);
        ASSERT_NE(size, nullptr) << c.Body;
        TRV_LogOptions options;
        options.SetMode(3);
        options.SetFormat(2);
        options.SetHistory(7);
        char directory[TRV_MAX_PATH] = "/old";
        // Neither 0 nor 1, so the check below shows that the call sets it in each case, failures
        // included.
        int32_t found = -1;
        ReportCapture capture;
        EXPECT_EQ(m_Importer.GetLogData(size, "TASK-LOG", &options, directory, sizeof(directory), &found), c.Result)
            << c.Body;
        EXPECT_EQ(found, c.Found) << c.Body;
        EXPECT_EQ(options.GetMode(), c.Mode) << c.Body;
        EXPECT_EQ(options.GetFormat(), c.Format) << c.Body;
        EXPECT_EQ(options.GetHistory(), c.History) << c.Body;
        EXPECT_STREQ(directory, c.Directory) << c.Body;
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message)) << c.Body;
        }
    }
}

TEST_F(XmlBlocksTest, EmailOptions)
{
    // Unlike the log and report blocks, this one holds its settings in child elements, not in
    // attributes. A child that is absent keeps its setting: with flags alone, the subject stays
    // "Old" and the format 1. A format that is not a number fails the block.
    struct Case {
        std::string Body;
        int Result;
        int32_t Found;
        const char* Subject;
        uint32_t Format, Flags;
    } cases[] = {
        // Options start as "Old", format 1, flags 1.
        {"", 1, 0, "Old", 1, 1},
        {"<mail-options><subject>Copy &amp; more</subject><format>0</format><flags>3</flags></mail-options>", 1, 1,
         "Copy & more", 0, 3},
        {"<mail-options><flags>2</flags></mail-options>", 1, 1, "Old", 1, 2},
        {"<mail-options><format>html</format></mail-options>", 0, 1, "Old", 1, 1},
    };
    for (const Case& c : cases) {
        TRV_XmlElement* size = Parse(c.Body);
        ASSERT_NE(size, nullptr) << c.Body;
        // The format is not set afterwards, so the 1 it starts with comes from this constructor.
        TRV_EmailOptions options(3, 3, 1);
        options.SetSubject("Old");
        options.SetFlags(1);
        int32_t found = -1;
        ReportCapture capture;
        EXPECT_EQ(m_Importer.GetEmailOptions(size, "MAIL-OPTIONS", &options, &found), c.Result) << c.Body;
        EXPECT_EQ(found, c.Found) << c.Body;
        EXPECT_STREQ(options.GetSubject(), c.Subject) << c.Body;
        EXPECT_EQ(options.GetFormat(), c.Format) << c.Body;
        EXPECT_EQ(options.GetFlags(), c.Flags) << c.Body;
        EXPECT_EQ(capture.Contains("Invalid e-mail options element - MAIL-OPTIONS"), c.Result == 0) << c.Body;
    }
}

}  // namespace
