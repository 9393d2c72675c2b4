// What every operation settings class does alike, written once and run for
// each class: settings filled with values other than the defaults come back
// equal through the stored form (a saved and reloaded configuration file),
// through a copy, and through the command XML (exported, checked by xmllint,
// parsed back and imported into new settings). One traits row per class
// names its XML element, how it imports, and what its command XML has no
// element for (the reader keeps its own value there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <type_traits>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "configobj/TRV_Protect.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "records/TRV_PerfTask.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_SDupOperation.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

namespace {

using operation_test::SavedCommand;

// The stored form as text, a protected password's (randomly encrypted)
// value left out.
template <typename Settings>
std::string WithoutProtectedValues(const Settings& settings)
{
    std::string text = operation_test::Stored(settings);
    for (size_t start = text.find(TRV_PROTECTED_PREFIX); start != std::string::npos;
         start = text.find(TRV_PROTECTED_PREFIX, start)) {
        const size_t end = text.find('\n', start);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return text;
}

// The text with every line holding a protected value left out.
std::string WithoutProtectedLines(std::string text)
{
    for (size_t start = text.find(TRV_PROTECTED_PREFIX); start != std::string::npos;
         start = text.find(TRV_PROTECTED_PREFIX, start)) {
        const size_t end = text.find('\n', start);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return text;
}

// New attribute settings take the time they were made as their dates: the
// text with such a date's value masked.
std::string WithoutNow(const std::string& text)
{
    static const std::regex now("Date=[0-9]{4}(:[0-9]{2}){5}");
    return std::regex_replace(text, now, "Date=<now>");
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The defaults of a row: a body exported as a saved command writes it,
// imported with ImportXml(element), compared through the stored form.
template <typename S>
struct RowBase {
    using Settings = S;
    static std::string Export(const Settings& settings, const char* tag)
    {
        return settings_test::ExportCommand(settings, tag);
    }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(root); }
    static std::string Comparable(const Settings& settings) { return operation_test::Stored(settings); }
    // The process options travel in the command XML, these of their
    // members (bit n: the n-th in the stored form's order).
    static constexpr bool ProcessInXml = true;
    static constexpr uint32_t ProcessFields = TRV_PROCESS_OPTIONS_XML_ALL;
};

// The options with the members outside the fields taken from the other's.
void TakeOutsideFields(TRV_ProcessOptions* options, const TRV_ProcessOptions& other, uint32_t fields)
{
    TRV_ConfigObj own("ProcessOptions", nullptr);
    TRV_ConfigObj others("ProcessOptions", nullptr);
    TRV_ConfigObj mixed("ProcessOptions", nullptr);
    ASSERT_EQ(options->Serialize(&own), 1);
    ASSERT_EQ(other.Serialize(&others), 1);
    uint32_t bit = 0;
    for (const TRV_Field* field = own.GetFieldList()->GetHead(); field; field = field->GetNext(), ++bit) {
        const TRV_ConfigObj& from = fields & (1u << bit) ? own : others;
        ASSERT_EQ(mixed.AddField(field->GetName(), from.GetField(field->GetName()), 1), 1);
    }
    ASSERT_EQ(options->Deserialize(&mixed), 1);
}

struct AttrRow : RowBase<TRV_AttrOperation> {
    static constexpr const char* Tag = "attributes";
    static void Fill(Settings* s) { operation_test::FillAttrOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct ClsRow : RowBase<TRV_ClsOperation> {
    static constexpr const char* Tag = "classify";
    static void Fill(Settings* s) { operation_test::FillClsOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetSortingMode(read.GetSortingMode());
        expected.SetDscMode(read.GetDscMode());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
};

struct CmpRow : RowBase<TRV_CmpOperation> {
    static constexpr const char* Tag = "cmp";
    static void Fill(Settings* s) { operation_test::FillCmpOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct CopyRow : RowBase<TRV_CopyOperation> {
    static constexpr const char* Tag = "copy";
    static void Fill(Settings* s) { operation_test::FillCopyOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(TRV_CMD_COPY, root); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct DelRow : RowBase<TRV_DelOperation> {
    static constexpr const char* Tag = "delete";
    static void Fill(Settings* s) { operation_test::FillDelOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandName(read.GetCommandName());
    }
};

struct DupRow : RowBase<TRV_DupOperation> {
    static constexpr const char* Tag = "dup";
    static void Fill(Settings* s) { operation_test::FillDupOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetProcessMode(read.GetProcessMode());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
};

struct FimRow : RowBase<TRV_FimOperation> {
    static constexpr const char* Tag = "fim";
    static void Fill(Settings* s) { operation_test::FillFimOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetSignDate(read.GetSignDate());
        expected.SetSignTime(read.GetSignTime());
        expected.SetReportTitle(read.GetReportTitle());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
};

struct HashRow : RowBase<TRV_HashOperation> {
    static constexpr const char* Tag = "hash";
    static void Fill(Settings* s) { operation_test::FillHashOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    static void WithoutXmlForm(Settings&, const Settings&) {}
};

// One organizing rule: its "action" element inside the organizing body.
struct HsmCommandRow : RowBase<TRV_HsmCommand> {
    static constexpr const char* Tag = "organize";
    static void Fill(Settings* s) { operation_test::FillHsmCommand(s); }
    static std::string Export(const Settings& settings, const char* tag)
    {
        TRV_XmlExporter exporter("16.8.24");
        exporter.AddStartElement(0, tag, {{"name", "Test"}});
        if (!settings.ExportXml(1, &exporter))
            return "<failed>";
        exporter.AddEndElement(0, tag);
        return test_support::Document(exporter);
    }
    static int Import(Settings& settings, TRV_XmlElement* root)
    {
        TRV_XmlElement* action = nullptr;
        return root->GetElement("ACTION", &action) ? settings.ImportXml(action) : 0;
    }
    // A rule leaves out the options that are the whole run's.
    static constexpr uint32_t ProcessFields = TRV_HSM_PROCESS_XML_FIELDS;
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        TakeOutsideFields(expected.GetProcessOptions(), *read.GetProcessOptions(), ProcessFields);
    }
};

struct HsmRow : RowBase<TRV_HsmOperation> {
    static constexpr const char* Tag = "organize";
    static void Fill(Settings* s) { operation_test::FillHsmOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct MonRow : RowBase<TRV_MonOperation> {
    static constexpr const char* Tag = "monitor";
    static void Fill(Settings* s) { operation_test::FillMonOperation(s); }
    // The monitor's body has no process options (nor a report title or a
    // maximum change count): an import keeps the reader's.
    static constexpr bool ProcessInXml = false;
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetReportTitle(read.GetReportTitle());
        expected.SetMaxChange(read.GetMaxChange());
        expected.GetProcessOptions()->SetContent(read.GetProcessOptions());
        expected.SetCommandId(read.GetCommandId());
    }
};

struct OperationRow : RowBase<TRV_Operation> {
    static constexpr const char* Tag = "operation";
    static void Fill(Settings* s) { operation_test::FillOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
        expected.SetInputsMode(read.GetInputsMode());
    }
};

struct PZipRow : RowBase<TRV_PZipOperation> {
    static constexpr const char* Tag = "pzip";
    static void Fill(Settings* s) { operation_test::FillPZipOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct PerfRow : RowBase<TRV_PerfOperation> {
    static constexpr const char* Tag = "perf";
    static void Fill(Settings* s)
    {
        s->SetTestDirectory("/srv/bench & more");
        s->InitDefaultTasks();
        s->AddTask("Own 'test' & <more>", 1, 65536);
        s->GetTaskList()->GetHead()->m_Item->SetSelected(0);
        s->SetCommandId(5);
    }
    // The benchmark's body is its test directory and its tests.
    static constexpr bool ProcessInXml = false;
    static void WithoutXmlForm(Settings&, const Settings&) {}
};

struct RtsRow : RowBase<TRV_RtsOperation> {
    static constexpr const char* Tag = "rts";
    static void Fill(Settings* s) { operation_test::FillRtsOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

struct ScopyRow : RowBase<TRV_ScopyOperation> {
    static constexpr const char* Tag = "scopy";
    static void Fill(Settings* s) { operation_test::FillScopyOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    static std::string Comparable(const Settings& settings) { return WithoutProtectedValues(settings); }
    // The password never leaves the machine in a command.
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetDestPassword(read.GetDestPassword());
        expected.SetCommandId(read.GetCommandId());
    }
};

struct SDupRow : RowBase<TRV_SDupOperation> {
    static constexpr const char* Tag = "sdup";
    static void Fill(Settings* s)
    {
        s->SetSignatureType(TRV_SIG_BLAKE2B);
        s->SetDataDir("/srv/signatures & more");
        s->GetProcessOptions()->SetStreamCount(3);
        operation_test::SetRules(s->GetSearchRules(), "<rules logic='OR'><extension>iso</extension></rules>");
    }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    static void WithoutXmlForm(Settings&, const Settings&) {}
};

struct SearchRow : RowBase<TRV_SearchOperation> {
    static constexpr const char* Tag = "search";
    static void Fill(Settings* s) { operation_test::FillSearchOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetName(read.GetName());
        expected.SetTikaPoolName(read.GetTikaPoolName());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
};

struct SizeRow : RowBase<TRV_SizeOperation> {
    static constexpr const char* Tag = "size";
    static void Fill(Settings* s) { operation_test::FillSizeOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
};

struct SsyncRow : RowBase<TRV_SsyncOperation> {
    static constexpr const char* Tag = "ssync";
    static void Fill(Settings* s) { operation_test::FillSsyncOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    static std::string Comparable(const Settings& settings) { return WithoutProtectedValues(settings); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetDestPassword(read.GetDestPassword());
        expected.SetActionQueueLength(read.GetActionQueueLength());
        expected.SetCommandId(read.GetCommandId());
    }
};

struct SyncRow : RowBase<TRV_SyncOperation> {
    static constexpr const char* Tag = "sync";
    static void Fill(Settings* s) { operation_test::FillSyncOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        // A log that is not saved has no XML form.
        expected.SetSyncLogDirectory(read.GetSyncLogDirectory());
    }
};

struct ZipRow : RowBase<TRV_ZipOperation> {
    static constexpr const char* Tag = "zip";
    static void Fill(Settings* s) { operation_test::FillZipOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
};

template <class Row>
class OperationContract : public ::testing::Test {};

using OperationRows =
    ::testing::Types<AttrRow, ClsRow, CmpRow, CopyRow, DelRow, DupRow, FimRow, HashRow, HsmCommandRow, HsmRow, MonRow,
                     OperationRow, PZipRow, PerfRow, RtsRow, ScopyRow, SDupRow, SearchRow, SizeRow, SsyncRow, SyncRow,
                     ZipRow>;

class RowNames {
public:
    template <class Row>
    static std::string GetName(int)
    {
        // Two rows share the organizing element: the rule is told apart.
        return std::string(Row::Tag) + (std::is_same_v<Row, HsmCommandRow> ? "_rule" : "");
    }
};

TYPED_TEST_SUITE(OperationContract, OperationRows, RowNames);

// The upper-case name the parser gives the exported root element.
std::string RootName(const char* tag)
{
    std::string name = tag;
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return name;
}

TYPED_TEST(OperationContract, StoredFormRoundTripsThroughAFileAndCopies)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    Settings filled(nullptr);
    Row::Fill(&filled);
    const std::string expected = Row::Comparable(filled);

    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(filled.Serialize(&object), 1);
    TempDir dir;
    const std::string path = dir / "command.qly";
    uint32_t error = 0;
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    Settings read(nullptr);
    ASSERT_EQ(read.Deserialize(&loaded), 1);
    EXPECT_EQ(Row::Comparable(read), expected);

    Settings content(nullptr);
    ASSERT_EQ(content.SetContent(&filled), 1);
    EXPECT_EQ(Row::Comparable(content), expected);
    // Reading into settings already filled gives the same, nothing twice.
    ASSERT_EQ(content.Deserialize(&loaded), 1);
    EXPECT_EQ(Row::Comparable(content), expected);
}

TYPED_TEST(OperationContract, CommandXmlRoundTrips)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    Settings filled(nullptr);
    Row::Fill(&filled);
    SavedCommand saved(Row::Export(filled, Row::Tag), RootName(Row::Tag).c_str());
    EXPECT_TRUE(saved.WellFormed());
    ASSERT_NE(saved.Root(), nullptr);
    Settings read(nullptr);
    ASSERT_EQ(Row::Import(read, saved.Root()), 1);
    Settings expected(nullptr);
    ASSERT_EQ(expected.SetContent(&filled), 1);
    Row::WithoutXmlForm(expected, read);
    EXPECT_EQ(Row::Comparable(read), Row::Comparable(expected));
}

// Process options that differ from the defaults only where no stream count,
// performance mode or metadata flag shows it (a sync with retries, an abort
// on errors and no metadata copied) still travel with the command.
TYPED_TEST(OperationContract, ProcessOptionsTravelWithTheCommand)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    if (!Row::ProcessInXml)
        GTEST_SKIP() << Row::Tag << ": the body has no process options";
    struct Case {
        const char* Name;
        void (*Change)(TRV_ProcessOptions*);
    } cases[] = {
        {"retries, abort on errors, no metadata",
         [](TRV_ProcessOptions* o) {
             o->SetRetryCount(3);
             o->SetRetryTimeOut(30);
             o->SetAbortOnErrors(1);
             o->SetMaxErrors(9);
             o->SetCopyMetaData(0);
         }},
        {"no metadata alone", [](TRV_ProcessOptions* o) { o->SetCopyMetaData(0); }},
        {"the defaults", [](TRV_ProcessOptions*) {}},
    };
    for (const Case& c : cases) {
        Settings filled(nullptr);
        Row::Fill(&filled);
        TRV_ProcessOptions* options = filled.GetProcessOptions();
        *options = TRV_ProcessOptions();
        c.Change(options);
        SavedCommand saved(Row::Export(filled, Row::Tag), RootName(Row::Tag).c_str());
        ASSERT_NE(saved.Root(), nullptr) << c.Name;
        Settings read(nullptr);
        ASSERT_EQ(Row::Import(read, saved.Root()), 1) << c.Name;
        TRV_ProcessOptions expected = *options;
        TakeOutsideFields(&expected, *read.GetProcessOptions(), Row::ProcessFields);
        TRV_ConfigObj want("ProcessOptions", nullptr);
        TRV_ConfigObj got("ProcessOptions", nullptr);
        ASSERT_EQ(expected.Serialize(&want), 1);
        ASSERT_EQ(read.GetProcessOptions()->Serialize(&got), 1);
        EXPECT_EQ(test_support::Text(&got), test_support::Text(&want)) << c.Name;
    }
}

// The stored file and the command XML of every class as they were before
// the class read and wrote through its settings table (tests/data/settings,
// written by a run with HBK_WRITE_SETTINGS_FIXTURES set): today's are the
// same bytes, and the old file reads back into equal settings. A protected
// password's value is random: it is left out of the byte comparison.
TYPED_TEST(OperationContract, FilesWrittenBeforeStayAndReadBackEqual)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    const std::string name = RowNames::GetName<Row>(0);
    const bool write = getenv("HBK_WRITE_SETTINGS_FIXTURES") != nullptr;
    for (const bool filledCase : {false, true}) {
        Settings settings(nullptr);
        if (filledCase)
            Row::Fill(&settings);
        const std::string base = std::string(HBK_TEST_DATA_DIR) + "/settings/" + name + (filledCase ? ".filled" : ".defaults");
        TRV_ConfigObj object("CommandData", nullptr);
        ASSERT_EQ(settings.Serialize(&object), 1);
        const std::string xml = Row::Export(settings, Row::Tag);
        uint32_t error = 0;
        if (write) {
            std::filesystem::create_directories(std::string(HBK_TEST_DATA_DIR) + "/settings");
            ASSERT_EQ(object.Save((base + ".qly").c_str(), "test-key", &error), 1);
            std::ofstream(base + ".xml", std::ios::binary) << xml;
            continue;
        }
        TRV_ConfigObj old("CommandData", nullptr);
        ASSERT_EQ(old.Load((base + ".qly").c_str(), "test-key", &error), 1) << base;
        // What a fixed file can hold: neither a protected value nor (in the
        // defaults) the time of making.
        auto steady = [&](const std::string& text) {
            const std::string fixed = WithoutProtectedLines(text);
            return filledCase ? fixed : WithoutNow(fixed);
        };
        const std::string todayText = test_support::Text(&object);
        EXPECT_EQ(steady(todayText), steady(test_support::Text(&old))) << base;
        TempDir dir;
        const std::string today = dir / "today.qly";
        ASSERT_EQ(object.Save(today.c_str(), "test-key", &error), 1);
        if (steady(todayText) == todayText) {
            EXPECT_EQ(ReadWhole(today), ReadWhole(base + ".qly")) << base;
        }
        EXPECT_EQ(xml, ReadWhole(base + ".xml")) << base;
        Settings read(nullptr);
        ASSERT_EQ(read.Deserialize(&old), 1) << base;
        EXPECT_EQ(filledCase ? Row::Comparable(read) : WithoutNow(Row::Comparable(read)),
                  filledCase ? Row::Comparable(settings) : WithoutNow(Row::Comparable(settings)))
            << base;
    }
}

// Every type a command can be saved with (each operation the server runs
// as a saved command, the disk benchmark and the disk cleaner among them)
// is written to a command XML file and read back whole: its type, its
// inputs and its default settings.
TEST(OperationKinds, EverySavedTypeRoundTripsThroughACommandFile)
{
    TempDir dir;
    int types = 0;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        if (!(kind.Flags & TRV_OP_COMMAND))
            continue;
        ++types;
        TRV_Command command(nullptr);
        command.SetName("Every kind");
        command.SetType(kind.Type);
        if (kind.Type == TRV_CMD_GROUP) {
            // A group's body is its member commands.
            TRV_CommandGroup group(nullptr);
            ASSERT_EQ(group.AddCommand("Member", TRV_CMD_ANALYZE, nullptr), 1);
            ASSERT_EQ(group.Serialize(command.GetData()), 1);
        } else {
            ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, kind.Type, command.GetData()), 1) << kind.Word;
        }
        if (command.IsAcceptingInputs())
            command.AddInputDir("/srv/data");
        const std::string path = dir / (std::string(kind.Word) + ".xml");
        ASSERT_EQ(command.ExportXml(path.c_str(), 1556), 1) << kind.Word;
        TRV_Command read(nullptr);
        ASSERT_EQ(read.LoadXml(nullptr, path.c_str(), 1546), 1) << kind.Word << "\n" << ReadWhole(path);
        EXPECT_EQ(read.GetType(), kind.Type) << kind.Word;
        EXPECT_STREQ(read.GetName(), "Every kind") << kind.Word;
        EXPECT_EQ(test_support::Text(read.GetInputDirs()), test_support::Text(command.GetInputDirs())) << kind.Word;
        // A protected password is encrypted anew at each writing.
        EXPECT_EQ(WithoutProtectedLines(test_support::Text(read.GetData())),
                  WithoutProtectedLines(test_support::Text(command.GetData())))
            << kind.Word;
    }
    EXPECT_GE(types, 22);
}

}  // namespace
