/*
 * Exercises a single size action, which joins a condition (mode, directory, type, value, units)
 * with what to do (action type and action value). The tests cover construction values, keyword
 * names, the description text, and reading and writing through configuration objects and XML. Most
 * actions are built by one helper from seven plain values, and whole actions are compared through
 * their serialized text. Two rules run through the tests: setters and Serialize accept numbers
 * that validation, description, export and reading refuse, and a refused read leaves the action as
 * it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "configobj/TRV_ConfigObj.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/kinds/TRV_SearchRuleSize.h"
#include "settings/actions/TRV_SizeAction.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlExporter.h"

using settings_test::Body;
using settings_test::Text;
using settings_test::Xml;

namespace {

// Turns a refused description into the text "<failed>", so one string comparison covers both the
// result code and the text.
std::string DescriptionSizeAction(const TRV_SizeAction& action)
{
    // Leaves room for the longest directory plus the fixed words, so a failure here points to a
    // bad value, not to a short buffer.
    char buffer[TRV_MAX_PATH + 200];
    return action.BuildDescription(buffer, sizeof(buffer)) ? buffer : "<failed>";
}

// Every stored value of an action, for comparisons.
std::string Values(const TRV_SizeAction& action)
{
    // The text includes ActionId, so two actions that differ only in their id compare as
    // different.
    TRV_ConfigObj object("Action", nullptr);
    action.Serialize(&object);
    return Text(&object);
}

// The numbers go in unchecked, which lets the tests build invalid actions too. The id is not set
// and stays 0xFFFFFFFF.
TRV_SizeAction MakeAction(uint32_t mode, const char* dir, uint32_t type, uint32_t value, uint32_t units,
                          uint32_t actionType, const char* actionValue)
{
    TRV_SizeAction action;
    action.SetCondMode(mode);
    action.SetCondDir(dir);
    action.SetCondType(type);
    action.SetCondValue(value);
    action.SetCondUnits(units);
    action.SetActionType(actionType);
    action.SetActionValue(actionValue);
    return action;
}

TEST(SizeAction, ConstructionValues)
{
    TRV_SizeAction action;
    EXPECT_EQ(action.IsObjectValid(), 1u);
    // An action has this id until SetActionId is called; no list has numbered it yet.
    EXPECT_EQ(action.GetActionId(), 0xFFFFFFFFu);
    EXPECT_EQ(action.GetCondMode(), TRV_SIZE_COND_EACH_INPUT);
    EXPECT_STREQ(action.GetCondDir(), "");
    EXPECT_EQ(action.GetCondType(), TRV_SIZE_COND_MORE);
    EXPECT_EQ(action.GetCondValue(), 1000u);
    EXPECT_EQ(action.GetCondUnits(), TRV_SIZE_COND_UNITS_MBYTES);
    EXPECT_EQ(action.GetActionType(), TRV_SIZE_ACTION_EMAIL_HTML);
    EXPECT_STREQ(action.GetActionValue(), "");
    EXPECT_EQ(action.Validate(), 1);
    EXPECT_EQ(DescriptionSizeAction(action), "For Each Input Directory - With More Than - 1000 MB Of Data - Send HTML Notification");
}

TEST(SizeAction, KeywordNames)
{
    // The position in the table is the type number. REPORT-QRP (9) and REPORT-SQL (10) have names
    // although validation, reading and export refuse them. The last entry, at 18, is the first
    // number past the range.
    const char* actionNames[] = {"EMAIL-HTML", "EMAIL-TEXT",  "USER-CMD",   "CUSTOM-CMD", "REPORT-HTML", "REPORT-TEXT",
                                 "REPORT-CSV", "REPORT-XML",  "REPORT-PDF", "REPORT-QRP", "REPORT-SQL",  "SEND-PDF",
                                 "SEND-XML",   "SEND-HTML",   "SEND-XLS",   "SEND-TEXT",  "SEND-CSV",    "REPORT-XLS",
                                 "INV"};
    for (uint32_t type = 0; type < sizeof(actionNames) / sizeof(actionNames[0]); ++type)
        EXPECT_STREQ(TRV_SizeAction::GetActionTypeName(type), actionNames[type]) << type;
    // Catches a range check on a signed number, where this value would be -1 and pass a test
    // against the upper bound alone.
    EXPECT_STREQ(TRV_SizeAction::GetActionTypeName(0xFFFFFFFF), "INV");

    const char* modes[] = {"EID", "EDU", "DIR", "INV"};
    const char* types[] = {"GT", "LT", "EQ", "INV"};
    // Both tables have three valid numbers, so 3 is the first that must give "INV".
    for (uint32_t value = 0; value < 4; ++value) {
        EXPECT_STREQ(TRV_SizeAction::GetCondModeName(value), modes[value]);
        EXPECT_STREQ(TRV_SizeAction::GetCondTypeName(value), types[value]);
    }
    const char* units[] = {"FILES", "MBYTES", "GBYTES", "TBYTES", "MSPACE", "GSPACE", "TSPACE", "PSPACE", "INV"};
    for (uint32_t value = 0; value < 9; ++value)
        EXPECT_STREQ(TRV_SizeAction::GetUnitsName(value), units[value]);

    // The forms without an argument look up the action's own numbers. All four differ from the
    // construction values, so names of the defaults could not pass.
    TRV_SizeAction action = MakeAction(2, "/d", 1, 5, 7, 14, "");
    EXPECT_STREQ(action.GetCondModeName(), "DIR");
    EXPECT_STREQ(action.GetCondTypeName(), "LT");
    EXPECT_STREQ(action.GetUnitsName(), "PSPACE");
    EXPECT_STREQ(action.GetActionTypeName(), "SEND-XLS");
}

// The condition units of a size action and the units of a size rule are two
// numberings of their own; both headers meet in one file, and every constant
// names the keyword its own format stores for it.
TEST(SizeAction, UnitsConstantsNameTheirKeywords)
{
    const std::pair<uint32_t, const char*> condUnits[] = {
        {TRV_SIZE_COND_UNITS_FILES, "FILES"},   {TRV_SIZE_COND_UNITS_MBYTES, "MBYTES"},
        {TRV_SIZE_COND_UNITS_GBYTES, "GBYTES"}, {TRV_SIZE_COND_UNITS_TBYTES, "TBYTES"},
        {TRV_SIZE_COND_UNITS_MSPACE, "MSPACE"}, {TRV_SIZE_COND_UNITS_GSPACE, "GSPACE"},
        {TRV_SIZE_COND_UNITS_TSPACE, "TSPACE"}, {TRV_SIZE_COND_UNITS_PSPACE, "PSPACE"},
    };
    for (const auto& [units, keyword] : condUnits)
        EXPECT_STREQ(TRV_SizeAction::GetUnitsName(units), keyword);
    // The rule names are in mixed case ("MBytes") and the condition names in capitals ("MBYTES"),
    // so a lookup in the wrong class gives a different string.
    const std::pair<uint32_t, const char*> ruleUnits[] = {
        {TRV_SIZE_UNITS_BYTES, "Bytes"},
        {TRV_SIZE_UNITS_KBYTES, "KBytes"},
        {TRV_SIZE_UNITS_MBYTES, "MBytes"},
        {TRV_SIZE_UNITS_GBYTES, "GBytes"},
    };
    for (const auto& [units, name] : ruleUnits)
        EXPECT_STREQ(TRV_SearchRuleSize::GetUnitsName(units), name);
}

TEST(SizeAction, Descriptions)
{
    // Together the cases cover each valid number: modes 0 to 2, types 0 to 2, units 0 to 7, and
    // action types 0 to 8 and 11 to 17. The directory appears in the text only for modes 1 and 2.
    struct Case {
        TRV_SizeAction Action;
        const char* Expected;
    } cases[] = {
        {MakeAction(0, "", 0, 1000, 1, 0, ""),
         "For Each Input Directory - With More Than - 1000 MB Of Data - Send HTML Notification"},
        {MakeAction(1, "/srv/home", 1, 20, 0, 1, ""),
         "For Each Directory Under '/srv/home' - With Less Than - 20 Files - Send Text Notification"},
        {MakeAction(2, "/data", 2, 3, 2, 2, ""), "For Directory '/data' - With Exactly - 3 GB Of Data - Execute Harbrook Command"},
        {MakeAction(0, "", 0, 1, 3, 3, ""), "For Each Input Directory - With More Than - 1 TB Of Data - Execute Custom Command"},
        {MakeAction(0, "", 1, 500, 4, 4, ""), "For Each Input Directory - With Less Than - 500 MB Of Free Space - Save HTML Report"},
        {MakeAction(0, "", 1, 50, 5, 5, ""), "For Each Input Directory - With Less Than - 50 GB Of Free Space - Save Text Report"},
        {MakeAction(0, "", 1, 2, 6, 6, ""), "For Each Input Directory - With Less Than - 2 TB Of Free Space - Save CSV Report"},
        {MakeAction(0, "", 1, 10, 7, 7, ""), "For Each Input Directory - With Less Than - 10 % Of Free Space - Save XML Report"},
        {MakeAction(0, "", 0, 1, 1, 8, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Save PDF Report"},
        {MakeAction(0, "", 0, 1, 1, 11, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send PDF Report"},
        {MakeAction(0, "", 0, 1, 1, 12, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send XML Report"},
        {MakeAction(0, "", 0, 1, 1, 13, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send HTML Report"},
        {MakeAction(0, "", 0, 1, 1, 14, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send Excel Report"},
        {MakeAction(0, "", 0, 1, 1, 15, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send Text Report"},
        {MakeAction(0, "", 0, 1, 1, 16, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Send CSV Report"},
        {MakeAction(0, "", 0, 1, 1, 17, ""), "For Each Input Directory - With More Than - 1 MB Of Data - Save Excel Report"},
        // The value is written as the stored 32-bit word, signed.
        {MakeAction(0, "", 0, 0xFFFFFFFF, 0, 0, ""),
         "For Each Input Directory - With More Than - -1 Files - Send HTML Notification"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescriptionSizeAction(c.Action), c.Expected);

    // A short buffer holds the beginning of the text, and the call says so.
    char small[12];
    // Twelve bytes hold eleven characters and the terminating zero, which gives "For Each In". The
    // result is 0 although the buffer has usable text.
    EXPECT_EQ(cases[0].Action.BuildDescription(small, sizeof(small)), 0);
    EXPECT_STREQ(small, "For Each In");
}

TEST(SizeAction, InvalidValuesAreReported)
{
    // Each case has one bad number: the first past a range (3, 3, 8, 18), one of the two refused
    // action types inside the range (9, 10), or 0xFFFFFFFF, which is reported as -1 because
    // messages print the number as signed. The four operations below must give the same message,
    // each after its own method name.
    struct Case {
        TRV_SizeAction Action;
        const char* Message;
    } cases[] = {
        {MakeAction(3, "", 0, 1, 1, 0, ""), "Invalid condition mode - 3"},
        {MakeAction(0, "", 3, 1, 1, 0, ""), "Invalid condition type - 3"},
        {MakeAction(0, "", 0, 1, 8, 0, ""), "Invalid condition units - 8"},
        {MakeAction(0, "", 0, 1, 1, 9, ""), "Invalid action type - 9"},
        {MakeAction(0, "", 0, 1, 1, 10, ""), "Invalid action type - 10"},
        {MakeAction(0, "", 0, 1, 1, 18, ""), "Invalid action type - 18"},
        {MakeAction(0xFFFFFFFF, "", 0, 1, 1, 0, ""), "Invalid condition mode - -1"},
    };
    for (const Case& c : cases) {
        {
            // Each operation gets its own block and capture, so a message from one cannot satisfy
            // the check of the next.
            ReportCapture capture;
            EXPECT_EQ(DescriptionSizeAction(c.Action), "<failed>") << c.Message;
            EXPECT_TRUE(capture.Contains(std::string("TRV_SizeAction::BuildDescription: ") + c.Message)) << c.Message;
        }
        {
            ReportCapture capture;
            EXPECT_EQ(c.Action.Validate(), 0) << c.Message;
            EXPECT_TRUE(capture.Contains(std::string("TRV_SizeAction::Validate: ") + c.Message)) << c.Message;
        }
        {
            // An action whose keywords could not be read back is not exported.
            ReportCapture capture;
            TRV_XmlExporter exporter("16.8.24");
            EXPECT_EQ(c.Action.ExportXml(1, &exporter), 0) << c.Message;
            EXPECT_TRUE(capture.Contains(std::string("TRV_SizeAction::ExportXml: ") + c.Message)) << c.Message;
        }
        {
            // Nor read from a configuration object.
            TRV_ConfigObj object("Action", nullptr);
            // Serialize writes the numbers unchecked and returns 1, so the bad value does reach
            // the object and the refusal has to come from Deserialize.
            ASSERT_EQ(c.Action.Serialize(&object), 1);
            // All seven values differ from the construction values, so a failed read that reset
            // the action would be noticed as well.
            TRV_SizeAction read = MakeAction(1, "/kept", 2, 7, 3, 6, "/out.csv");
            std::string before = Values(read);
            ReportCapture capture;
            EXPECT_EQ(read.Deserialize(&object), 0) << c.Message;
            EXPECT_TRUE(capture.Contains(std::string("TRV_SizeAction::Deserialize: ") + c.Message)) << c.Message;
            EXPECT_EQ(Values(read), before);
        }
    }
}

TEST(SizeAction, ConfigurationObjectRoundTrip)
{
    // The value 0xFFFFFFFE has its top bit set, and the directory has spaces and non-ASCII
    // letters; all of it must come back unchanged.
    TRV_SizeAction action = MakeAction(1, "/srv/data with spaces/Ünïcode", 2, 0xFFFFFFFE, 6, 3, "/usr/bin/notify --all");
    action.SetActionId(7);
    TRV_ConfigObj object("Action", nullptr);
    object.AddField("Stale", "x", 0);
    ASSERT_EQ(action.Serialize(&object), 1);
    // Serialize drops what the object held before, so a reused object does not carry old fields
    // into the stored form.
    EXPECT_FALSE(object.IsFieldExists("Stale"));
    const char* keys[] = {"ActionId", "CondMode", "CondDir", "CondType", "CondValue", "CondUnits", "ActionType", "ActionValue"};
    uint32_t index = 0;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext(), ++index) {
        // Stops before keys is read past its end if there are too many fields. The check after the
        // loop catches too few, and the loop itself fixes their order.
        ASSERT_LT(index, 8u);
        EXPECT_STREQ(field->GetName(), keys[index]);
    }
    EXPECT_EQ(index, 8u);

    TRV_SizeAction read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(Values(read), Values(action));

    // Absent keys keep their values.
    TRV_ConfigObj partial("Action", nullptr);
    partial.AddField("CondValue", 42u, 0);
    // This reads into the action filled above, not a new one: only CondValue changes, while the
    // directory and id 7 stay from the earlier read.
    ASSERT_EQ(read.Deserialize(&partial), 1);
    EXPECT_EQ(read.GetCondValue(), 42u);
    EXPECT_STREQ(read.GetCondDir(), "/srv/data with spaces/Ünïcode");
    EXPECT_EQ(read.GetActionId(), 7u);
    EXPECT_EQ(read.Deserialize(nullptr), 0);
    EXPECT_EQ(action.Serialize(nullptr), 0);
}

TEST(SizeAction, XmlImportReadsEveryKeyword)
{
    struct Keyword {
        const char* Text;
        uint32_t Value;
    };
    // The numbers 9 and 10 are left out because the import does not accept REPORT-QRP and
    // REPORT-SQL, although both have names.
    const Keyword actions[] = {{"EMAIL-HTML", 0}, {"EMAIL-TEXT", 1},   {"SEND-PDF", 11},    {"SEND-XML", 12},
                               {"SEND-HTML", 13}, {"SEND-XLS", 14},    {"SEND-TEXT", 15},   {"SEND-CSV", 16},
                               {"REPORT-XLS", 17}, {"REPORT-HTML", 4}, {"REPORT-TEXT", 5},  {"REPORT-CSV", 6},
                               {"REPORT-XML", 7}, {"REPORT-PDF", 8},   {"USER-CMD", 2},     {"CUSTOM-CMD", 3}};
    for (const Keyword& k : actions) {
        Xml xml(std::string("<action><for mode='EID' op='GT' value='1' units='FILES'/><do mode='") + k.Text +
                "'>v</do></action>");
        ASSERT_TRUE(xml.Parsed());
        TRV_SizeAction action;
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << k.Text;
        EXPECT_EQ(action.GetActionType(), k.Value) << k.Text;
        // The text inside the do element becomes the action value.
        EXPECT_STREQ(action.GetActionValue(), "v");
    }
    const Keyword modes[] = {{"EID", 0}, {"EDU", 1}, {"DIR", 2}};
    const Keyword ops[] = {{"GT", 0}, {"LT", 1}, {"EQ", 2}};
    const Keyword units[] = {{"FILES", 0},  {"MBYTES", 1}, {"GBYTES", 2}, {"TBYTES", 3},
                             {"MSPACE", 4}, {"GSPACE", 5}, {"TSPACE", 6}, {"PSPACE", 7}};
    // Runs all 3 x 3 x 8 = 72 combinations, so a keyword that changed the result of another
    // attribute would be found.
    for (const Keyword& mode : modes) {
        for (const Keyword& op : ops) {
            for (const Keyword& unit : units) {
                Xml xml(std::string("<action><for mode='") + mode.Text + "' op='" + op.Text + "' value='25' units='" +
                        unit.Text + "'>/d</for><do mode='USER-CMD'>Nightly</do></action>");
                TRV_SizeAction action;
                ASSERT_EQ(action.ImportXml(xml.Root()), 1);
                EXPECT_EQ(action.GetCondMode(), mode.Value);
                EXPECT_EQ(action.GetCondType(), op.Value);
                EXPECT_EQ(action.GetCondUnits(), unit.Value);
                EXPECT_EQ(action.GetCondValue(), 25u);
            }
        }
    }
}

TEST(SizeAction, XmlImportNormalisesTheDirectoryAndKeepsTheValue)
{
    // An absent value keeps the 1000 of a new action. Doubled and trailing slashes are removed,
    // but "/" itself stays. A backslash is an ordinary character in a name and is kept. The value
    // -1 is accepted and held as 0xFFFFFFFF, the same 32 bits that the description prints as -1.
    struct Case {
        const char* For;
        const char* Dir;
        uint32_t Value;
    } cases[] = {
        {"<for mode='DIR' op='GT' units='FILES'>/srv//share/a/</for>", "/srv/share/a", 1000},  // value absent
        {"<for mode='DIR' op='GT' value='1' units='FILES'>/srv/a\\b</for>", "/srv/a\\b", 1},  // a name's backslash
        {"<for mode='EDU' op='GT' value='-1' units='FILES'>/</for>", "/", 0xFFFFFFFF},
        {"<for mode='EID' op='GT' value='0' units='FILES'></for>", "", 0},
    };
    for (const Case& c : cases) {
        Xml xml(std::string("<action>") + c.For + "<do mode='CUSTOM-CMD'>/bin/x 'a b'</do></action>");
        ASSERT_TRUE(xml.Parsed()) << c.For;
        TRV_SizeAction action;
        ASSERT_EQ(action.ImportXml(xml.Root()), 1) << c.For;
        EXPECT_STREQ(action.GetCondDir(), c.Dir);
        EXPECT_EQ(action.GetCondValue(), c.Value);
        // Unlike the directory, the action value is taken as it stands, with its quotes and
        // spaces.
        EXPECT_STREQ(action.GetActionValue(), "/bin/x 'a b'");
    }
}

TEST(SizeAction, XmlImportFailuresLeaveTheActionUnchanged)
{
    // This length is already too long for an action value, whose reported limit is 4095 bytes. The
    // directory case puts a slash in front and is one byte longer still.
    const std::string longValue(TRV_MAX_PATH, 'v');
    // A missing attribute and an unknown keyword have different messages, so both are tried for
    // mode, op and units. Several cases have a good condition and fail only at the do element,
    // when the condition has already been read.
    struct Case {
        std::string Xml;
        const char* Message;
    } cases[] = {
        {"<action><do mode='EMAIL-HTML'/></action>", "Analysis condition is missing"},
        {"<action><for mode='EID' op='GT' units='FILES'/></action>", "Analysis condition action is missing"},
        {"<action><for mode='EID' op='GT' units='FILES'/><do mode='REPORT-QRP'/></action>", "Unknown keyword for MODE - REPORT-QRP"},
        {"<action><for mode='EID' op='GT' units='FILES'/><do mode='REPORT-SQL'/></action>", "Unknown keyword for MODE - REPORT-SQL"},
        {"<action><for mode='EID' op='GT' units='FILES'/><do>x</do></action>", "Missing value of MODE"},
        {"<action><for mode='ALL' op='GT' units='FILES'/><do mode='EMAIL-HTML'/></action>", "Unknown keyword for MODE - ALL"},
        {"<action><for op='GT' units='FILES'/><do mode='EMAIL-HTML'/></action>", "Missing value of MODE"},
        {"<action><for mode='EID' op='GE' units='FILES'/><do mode='EMAIL-HTML'/></action>", "Unknown keyword for OP - GE"},
        {"<action><for mode='EID' units='FILES'/><do mode='EMAIL-HTML'/></action>", "Missing value of OP"},
        {"<action><for mode='EID' op='GT' units='KBYTES'/><do mode='EMAIL-HTML'/></action>", "Unknown keyword for UNITS - KBYTES"},
        {"<action><for mode='EID' op='GT'/><do mode='EMAIL-HTML'/></action>", "Missing value of UNITS"},
        {"<action><for mode='EID' op='GT' value='10MB' units='FILES'/><do mode='EMAIL-HTML'/></action>", "Invalid number value of VALUE"},
        {"<action><for mode='EID' op='GT' units='FILES'/><do mode='CUSTOM-CMD'>" + longValue + "</do></action>",
         "Action value longer than 4095 bytes"},
        {"<action><for mode='DIR' op='GT' units='FILES'>/" + longValue + "</for><do mode='EMAIL-HTML'/></action>",
         "Invalid condition directory"},
    };
    for (const Case& c : cases) {
        Xml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Xml;
        // These values differ from those in the XML below (mode 1 against EID, which is 0), so
        // applying even part of a failed import would change the text.
        TRV_SizeAction action = MakeAction(1, "/kept", 2, 7, 3, 6, "/out.csv");
        std::string before = Values(action);
        ReportCapture capture;
        EXPECT_EQ(action.ImportXml(xml.Root()), 0) << c.Xml;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Xml;
        EXPECT_EQ(Values(action), before) << c.Xml;
    }
}

TEST(SizeAction, XmlRoundTrip)
{
    // The texts contain &, <, > and both kinds of quotes, which have a meaning in XML and must
    // survive export and parsing. The value 0x80000000 checks that the top bit is not lost on the
    // way.
    TRV_SizeAction actions[] = {
        TRV_SizeAction(),
        MakeAction(1, "/srv/a & b/<c>", 1, 12, 5, 13, "ops@example.org; 'boss'@example.org"),
        MakeAction(2, "/data/\"quoted\"", 2, 0x80000000, 7, 17, "/reports/x.xlsx"),
        MakeAction(0, "", 0, 3, 0, 3, "/usr/bin/cleanup --dir \"$HOME\""),
    };
    for (const TRV_SizeAction& action : actions) {
        TRV_XmlExporter exporter("16.8.24");
        ASSERT_EQ(action.ExportXml(1, &exporter), 1);
        std::string body = Body(exporter);
        Xml xml(body);
        ASSERT_TRUE(xml.Parsed()) << body;
        // Starts with a directory and an action value of its own, so the empty ones of the first
        // action must overwrite them instead of being skipped.
        TRV_SizeAction read = MakeAction(1, "/other", 2, 1, 2, 5, "other");
        ASSERT_EQ(read.ImportXml(xml.Root()), 1) << body;
        // The XML has no id, but the compared text does, so the id is copied to keep it out of the
        // comparison.
        read.SetActionId(action.GetActionId());
        EXPECT_EQ(Values(read), Values(action)) << body;
    }

    TRV_XmlExporter exporter("16.8.24");
    // Shows how the numbers become keywords: mode 1 is EDU, type 1 is LT, units 5 are GSPACE and
    // action type 13 is SEND-HTML. Level 2 indents the outer element by four spaces.
    ASSERT_EQ(MakeAction(1, "/srv", 1, 12, 5, 13, "a@b").ExportXml(2, &exporter), 1);
    EXPECT_EQ(Body(exporter),
              "    <action>\n"
              "      <for mode='EDU' op='LT' value='12' units='GSPACE'>/srv</for>\n"
              "      <do mode='SEND-HTML'>a@b</do>\n"
              "    </action>\n");
}

}  // namespace
