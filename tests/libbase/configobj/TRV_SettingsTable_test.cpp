// The settings table on a small class of its own: defaults, the stored form
// in table order with a part among the rows, reading only what the object
// holds, and the plain XML elements in their order, with the defaults of
// missing ones and the name of one that cannot be read.
#include "configobj/TRV_SettingsTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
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
