// The settings table on a small class of its own: defaults, the stored form
// in table order with a part among the rows, reading only what the object
// holds, and the plain XML elements in their order, with the defaults of
// missing ones and the name of one that cannot be read.
#include "configobj/TRV_SettingsTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "support/ReportCapture.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace {

struct Toy {
    int32_t Flag = 7;
    uint32_t Count = 7;
    uint64_t Big = 7;
    char Name[TRV_MAX_NAME] = "name";
    char Path[TRV_MAX_PATH] = "path";
    std::string Extra = "extra";
    bool RefuseExtra = false;
};

using Row = TRV_SettingRow<Toy>;
using X = TRV_SettingXml;

const Row kRows[] = {
    Row::Num("Flag", &Toy::Flag, 1).InXml("flag", X::YesNo, 1),
    Row::Num("Count", &Toy::Count, 42).InXml("count", X::Number),
    Row::Part("Extra", [](const Toy& t, TRV_ConfigObj* o) { return o->AddField("Extra", t.Extra.c_str(), 0); },
              [](Toy* t, TRV_ConfigObj* o) {
                  const char* value = o->GetField("Extra");
                  if (value)
                      t->Extra = value;
                  return t->RefuseExtra ? 0 : 1;
              }),
    Row::Num("Big", &Toy::Big, uint64_t(1) << 40),
    Row::Str("Name", &Toy::Name, [] { return "Default <name>"; }).InXml("name", X::Text),
    // No default of the table's: the class sets it.
    Row::Str(TRV_SettingKind::Path, "Path", &Toy::Path, nullptr),
};

std::vector<std::string> Names(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    return names;
}

std::string Trimmed(const std::string& line)
{
    const size_t start = line.find_first_not_of(' ');
    return start == std::string::npos ? "" : line.substr(start);
}

}  // namespace

TEST(SettingsTable, DefaultsThenTheStoredFormInTableOrder)
{
    Toy toy;
    TRV_Settings::ApplyDefaults(&toy, kRows);
    EXPECT_EQ(toy.Flag, 1);
    EXPECT_EQ(toy.Count, 42u);
    EXPECT_EQ(toy.Big, uint64_t(1) << 40);
    EXPECT_STREQ(toy.Name, "Default <name>");
    EXPECT_STREQ(toy.Path, "path");

    TRV_ConfigObj object("Toy", nullptr);
    ASSERT_EQ(TRV_Settings::Write(toy, kRows, &object, 0), 1);
    EXPECT_EQ(Names(object), (std::vector<std::string>{"Flag", "Count", "Extra", "Big", "Name", "Path"}));

    Toy read;
    read.Count = 0;
    read.Extra.clear();
    ASSERT_EQ(TRV_Settings::Read(&read, kRows, &object), 1);
    EXPECT_EQ(read.Count, 42u);
    EXPECT_EQ(read.Big, uint64_t(1) << 40);
    EXPECT_EQ(read.Extra, "extra");
    EXPECT_STREQ(read.Name, "Default <name>");
}

TEST(SettingsTable, ReadingTakesWhatTheObjectHoldsAndStopsAtARefusedPart)
{
    TRV_ConfigObj object("Toy", nullptr);
    ASSERT_EQ(object.AddField("Count", 5u, 0), 1);
    Toy toy;
    ASSERT_EQ(TRV_Settings::Read(&toy, kRows, &object), 1);
    EXPECT_EQ(toy.Count, 5u);
    EXPECT_EQ(toy.Flag, 7);
    EXPECT_STREQ(toy.Name, "name");
    EXPECT_EQ(toy.Extra, "extra");

    toy.RefuseExtra = true;
    EXPECT_EQ(TRV_Settings::Read(&toy, kRows, &object), 0);
    // A constant object cannot feed a part.
    const TRV_ConfigObj& constant = object;
    toy.RefuseExtra = false;
    EXPECT_EQ(TRV_Settings::Read(&toy, kRows, &constant), 0);
}

TEST(SettingsTable, PlainElementsByTheirOrderThenTableOrder)
{
    Toy toy;
    TRV_Settings::ApplyDefaults(&toy, kRows);
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(TRV_Settings::ExportXml(toy, kRows, &exporter, 1), 1);
    std::vector<std::string> lines;
    for (const std::string& line : test_support::ExporterLines(exporter))
        lines.push_back(Trimmed(line));
    EXPECT_EQ(lines, (std::vector<std::string>{"<count>42</count>", "<name>Default &lt;name&gt;</name>",
                                               "<flag>yes</flag>"}));
}

TEST(SettingsTable, ImportTakesDefaultsForMissingElementsAndNamesABadOne)
{
    struct Case {
        const char* Name;
        const char* Xml;
        bool Lenient;
        int Result;
        const char* Failed;
        uint32_t Count;
        int32_t Flag;
        const char* Text;
    } cases[] = {
        {"all missing", "<cmd></cmd>", false, 1, nullptr, 42, 1, "Default <name>"},
        {"given", "<cmd><flag>no</flag><count>9</count><name>a &amp; b</name></cmd>", false, 1, nullptr, 9, 0,
         "a & b"},
        {"a count that is no number", "<cmd><count>nine</count><name>kept</name></cmd>", false, 0, "COUNT", 0, 0,
         nullptr},
        {"lenient: the rest is still read", "<cmd><count>nine</count><name>kept</name></cmd>", true, 1, nullptr, 0,
         1, "kept"},
    };
    for (const Case& c : cases) {
        test_support::ParsedXml xml(c.Xml);
        ASSERT_TRUE(xml.Parsed()) << c.Name;
        Toy toy;
        toy.Flag = 5;
        const char* failed = nullptr;
        const int result = TRV_Settings::ImportXml(&toy, kRows, xml.Root(), c.Lenient ? nullptr : &failed);
        EXPECT_EQ(result, c.Result) << c.Name;
        if (c.Failed) {
            ASSERT_NE(failed, nullptr) << c.Name;
            EXPECT_STREQ(failed, c.Failed) << c.Name;
            continue;
        }
        EXPECT_EQ(toy.Flag, c.Flag) << c.Name;
        if (c.Count) {
            EXPECT_EQ(toy.Count, c.Count) << c.Name;
        }
        EXPECT_STREQ(toy.Name, c.Text) << c.Name;
    }
}

namespace {

// A record as libbase keeps them: a switch, a run-time reading, a text, a
// path and a string member, and a part read from a constant object.
struct Gauge {
    int32_t On = 0;
    uint32_t Limit = 0;
    double Level = 0;
    char Label[TRV_MAX_NAME] = {};
    char Where[TRV_MAX_PATH] = {};
    std::string Host;
    uint32_t Stamp = 0;
};

using GaugeRow = TRV_SettingRow<Gauge, TRV_RecordSettingExtra>;

const GaugeRow kGaugeRows[] = {
    GaugeRow::Num("On", &Gauge::On, 1, TRV_SETTING_SWITCH),
    GaugeRow::Num("Limit", &Gauge::Limit, 10).Within(1, 99),
    GaugeRow::Num("Level", &Gauge::Level, 0, TRV_SETTING_RUN_TIME),
    GaugeRow::Str("Label", &Gauge::Label, TRV_Settings::NoText),
    GaugeRow::Str(TRV_SettingKind::Path, "Where", &Gauge::Where, TRV_Settings::NoText),
    GaugeRow::Str("Host", &Gauge::Host, [] { return "localhost"; }),
    GaugeRow::Part("Stamp", [](const Gauge& g, TRV_ConfigObj* o) { return o->AddField("Stamp", g.Stamp, 0); },
                   [](Gauge* g, const TRV_ConfigObj* o) {
                       o->GetField("Stamp", &g->Stamp);
                       return g->Stamp == 13 ? 0 : 1;
                   }),
};

}  // namespace

TEST(SettingsTable, RecordsWithRunTimeRowsSwitchesAndBoundedTexts)
{
    Gauge gauge;
    TRV_Settings::ApplyDefaults(&gauge, kGaugeRows);
    EXPECT_EQ(gauge.On, 1);
    EXPECT_EQ(gauge.Host, "localhost");
    EXPECT_EQ(TRV_Settings::FindRow(kGaugeRows, "Limit")->Range.Maximum, 99u);
    EXPECT_EQ(TRV_Settings::FindRow(kGaugeRows, "Other"), nullptr);

    gauge.Level = 0.25;
    TRV_ConfigObj settings("Gauge", nullptr);
    ASSERT_EQ(TRV_Settings::WriteIf(gauge, kGaugeRows, &settings, 0, TRV_Settings::RunTimeRows(0)), 1);
    EXPECT_EQ(Names(settings), (std::vector<std::string>{"On", "Limit", "Label", "Where", "Host", "Stamp"}));
    TRV_ConfigObj all("Gauge", nullptr);
    ASSERT_EQ(TRV_Settings::WriteIf(gauge, kGaugeRows, &all, 0, TRV_Settings::RunTimeRows(1)), 1);
    EXPECT_STREQ(all.GetField("Level"), "0.25");

    // A switch reads any non-zero value as 1; a text that does not fit is
    // cut, a path that does not fit is refused (both reported); the run-time
    // row is read only when asked for.
    TRV_ConfigObj stored("Gauge", nullptr);
    stored.AddField("On", int32_t(5), 0);
    stored.AddField("Level", 0.5, 0);
    stored.AddField("Label", std::string(TRV_MAX_NAME + 10, 'a').c_str(), 0);
    stored.AddField("Where", std::string(TRV_MAX_PATH + 10, 'p').c_str(), 0);
    stored.AddField("Host", "db.example.com", 0);
    Gauge read;
    {
        ReportCapture reports;
        ASSERT_EQ(TRV_Settings::ReadRecord(&read, kGaugeRows, &stored, {"Gauge::Read"}, TRV_Settings::RunTimeRows(0)), 1);
        EXPECT_TRUE(reports.Contains("Gauge::Read"));
    }
    EXPECT_EQ(read.On, 1);
    EXPECT_EQ(read.Level, 0);
    EXPECT_EQ(strlen(read.Label), size_t(TRV_MAX_NAME - 1));
    EXPECT_STREQ(read.Where, "");
    EXPECT_EQ(read.Host, "db.example.com");
    ASSERT_EQ(TRV_Settings::ReadRecord(&read, kGaugeRows, &stored, {"Gauge::Read"}), 1);
    EXPECT_EQ(read.Level, 0.5);

    // A value not of its kind is kept, or fails a strict read; a refusing
    // part fails any read.
    TRV_ConfigObj bad("Gauge", nullptr);
    bad.AddField("Limit", "many", 0);
    Gauge kept;
    kept.Limit = 3;
    ASSERT_EQ(TRV_Settings::ReadRecord(&kept, kGaugeRows, &bad, {"Gauge::Read"}), 1);
    EXPECT_EQ(kept.Limit, 3u);
    {
        ReportCapture reports;
        EXPECT_EQ(TRV_Settings::ReadRecord(&kept, kGaugeRows, &bad, {"Gauge::Read", true}), 0);
        EXPECT_TRUE(reports.Contains("Gauge::Read: invalid value of Limit - many"));
    }
    TRV_ConfigObj refused("Gauge", nullptr);
    refused.AddField("Stamp", 13u, 0);
    EXPECT_EQ(TRV_Settings::ReadRecord(&kept, kGaugeRows, &refused, {"Gauge::Read"}), 0);
}

namespace {

// A setting whose row refuses values out of its range beside one whose row
// only gives its range.
struct Dial {
    uint32_t Level = 0;
    uint32_t Speed = 0;
};

using DialRow = TRV_SettingRow<Dial>;

const DialRow kDialRows[] = {
    DialRow::Num("Level", &Dial::Level, 6).InXml("level", X::Number).Within(1, 9).Refused("level"),
    DialRow::Num("Speed", &Dial::Speed, 1).InXml("speed", X::Number).Within(1, 4),
};

}  // namespace

// A refusing row fails the range check and the XML import at either side of
// its range, naming its value and its element; a row with a range only
// keeps what it reads; the rows' ranges are found by key.
TEST(SettingsTable, RefusedRowsFailOutsideTheirRangeOthersKeepTheirValues)
{
    struct Case {
        uint32_t Level;
        uint32_t Speed;
        int Result;
        const char* Message;
    } cases[] = {
        {1, 4, 1, nullptr},
        {9, 400, 1, nullptr},
        {0, 1, 0, "Dial::Read: Invalid level - 0"},
        {10, 1, 0, "Dial::Read: Invalid level - 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Level);
        const Dial dial{c.Level, c.Speed};
        ReportCapture capture;
        EXPECT_EQ(TRV_Settings::CheckRanges(dial, kDialRows, "Dial::Read"), c.Result);
        if (c.Message) {
            EXPECT_TRUE(capture.Contains(c.Message));
        }
        const std::string xml = "<cmd><level>" + std::to_string(c.Level) + "</level><speed>" +
                                std::to_string(c.Speed) + "</speed></cmd>";
        test_support::ParsedXml parsed(xml.c_str());
        ASSERT_TRUE(parsed.Parsed());
        Dial read;
        const char* failed = nullptr;
        EXPECT_EQ(TRV_Settings::ImportXml(&read, kDialRows, parsed.Root(), &failed), c.Result);
        if (!c.Result) {
            EXPECT_STREQ(failed, "LEVEL");
        } else {
            EXPECT_EQ(read.Speed, c.Speed);
        }
        // With the reader's name the import names the refused value as the
        // range check does, and no element.
        ReportCapture named;
        Dial again;
        failed = "unset";
        EXPECT_EQ(TRV_Settings::ImportXml(&again, kDialRows, parsed.Root(), &failed, "Dial::ImportXml"), c.Result);
        if (!c.Result) {
            EXPECT_EQ(failed, nullptr);
            EXPECT_TRUE(named.Contains(std::string("Dial::ImportXml: Invalid level - ") + std::to_string(c.Level)));
        }
    }
    EXPECT_EQ(TRV_Settings::RangeOf(kDialRows, "Level").Maximum, 9u);
    EXPECT_STREQ(TRV_Settings::RangeOf(kDialRows, "Level").Refused, "level");
    EXPECT_EQ(TRV_Settings::RangeOf(kDialRows, "Speed").Refused, nullptr);
    EXPECT_FALSE(TRV_Settings::RangeOf(kDialRows, "NoSuchKey").IsBounded());
}
