/*
 * Checks TRV_ProcessOptions, a set of numeric settings, mostly through the table kAccessors, which
 * ties each key to its getter, setter and default. Values turns an object into a vector in table
 * order, so that whole objects compare at once and a test can patch one entry by its index.
 * DistinctProcessOptions supplies the input for the round trips, which write to a TRV_ConfigObj or
 * a TRV_XmlExporter and read back through Deserialize or ImportXml. The order of the table
 * matters: the indexes 1 and 14, the export mask and the numbers expected in the XML text all
 * depend on it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_ProcessOptions.h"
#include "support/ReportCapture.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

// The pointers to member functions let one loop drive all the settings; a call needs an object and
// the extra parentheses, as in (options.*a.Get)(). Key is the field name in the stored
// configuration, not the XML element name.
struct Accessor {
    const char* Key;
    uint32_t (TRV_ProcessOptions::*Get)() const;
    void (TRV_ProcessOptions::*Set)(uint32_t);
    uint32_t Default;
};

// Every member in stored order, with its default.
const Accessor kAccessors[] = {
    {"OverwriteMode", &TRV_ProcessOptions::GetOverwriteMode, &TRV_ProcessOptions::SetOverwriteMode, 0},
    {"StreamCount", &TRV_ProcessOptions::GetStreamCount, &TRV_ProcessOptions::SetStreamCount, 1},
    {"DirScanThreads", &TRV_ProcessOptions::GetDirScanThreads, &TRV_ProcessOptions::SetDirScanThreads, 1},
    {"DirScanMode", &TRV_ProcessOptions::GetDirScanMode, &TRV_ProcessOptions::SetDirScanMode, 0},
    {"FileDelay", &TRV_ProcessOptions::GetFileDelay, &TRV_ProcessOptions::SetFileDelay, 0},
    {"BlockDelay", &TRV_ProcessOptions::GetBlockDelay, &TRV_ProcessOptions::SetBlockDelay, 0},
    {"RetryCount", &TRV_ProcessOptions::GetRetryCount, &TRV_ProcessOptions::SetRetryCount, 0},
    {"RetryTimeOut", &TRV_ProcessOptions::GetRetryTimeOut, &TRV_ProcessOptions::SetRetryTimeOut, 60},
    {"MaxPendingTask", &TRV_ProcessOptions::GetMaxPendingTask, &TRV_ProcessOptions::SetMaxPendingTask, 1000},
    {"MaxInputList", &TRV_ProcessOptions::GetMaxInputList, &TRV_ProcessOptions::SetMaxInputList, 1000000},
    {"CopyMetaData", &TRV_ProcessOptions::GetCopyMetaData, &TRV_ProcessOptions::SetCopyMetaData, 4},
    {"PerfMode", &TRV_ProcessOptions::GetPerfMode, &TRV_ProcessOptions::SetPerfMode, 0},
    {"WipeMode", &TRV_ProcessOptions::GetWipeMode, &TRV_ProcessOptions::SetWipeMode, 0},
    {"DoWipe", &TRV_ProcessOptions::GetDoWipe, &TRV_ProcessOptions::SetDoWipe, 0},
    {"DoMove", &TRV_ProcessOptions::GetDoMove, &TRV_ProcessOptions::SetDoMove, 0},
    {"CompressedCopy", &TRV_ProcessOptions::GetCompressedCopy, &TRV_ProcessOptions::SetCompressedCopy, 0},
    {"AbortOnErrors", &TRV_ProcessOptions::GetAbortOnErrors, &TRV_ProcessOptions::SetAbortOnErrors, 0},
    {"MaxErrors", &TRV_ProcessOptions::GetMaxErrors, &TRV_ProcessOptions::SetMaxErrors, 0},
    {"AbortTimeout", &TRV_ProcessOptions::GetAbortTimeout, &TRV_ProcessOptions::SetAbortTimeout, 0},
    {"AbortTimeUnits", &TRV_ProcessOptions::GetAbortTimeUnits, &TRV_ProcessOptions::SetAbortTimeUnits, 0},
    {"AbortTimeValue", &TRV_ProcessOptions::GetAbortTimeValue, &TRV_ProcessOptions::SetAbortTimeValue, 0},
};

// Entry i belongs to row i of kAccessors: index 1 is StreamCount, 4 is FileDelay and 14 is DoMove.
// Inserting a row moves the later indexes that tests use.
std::vector<uint32_t> Values(const TRV_ProcessOptions& options)
{
    std::vector<uint32_t> values;
    for (const Accessor& a : kAccessors)
        values.push_back((options.*a.Get)());
    return values;
}

// Distinct values; flags 0 or 1 and an overwrite mode with a keyword, so
// that the XML form carries them too.
TRV_ProcessOptions DistinctProcessOptions()
{
    TRV_ProcessOptions options;
    // Row i gets 101 + i, so StreamCount, row 1, holds 102 and AbortTimeValue, row 20, holds 121.
    // The setters after the loop then replace the values that would not survive the XML form.
    uint32_t value = 101;
    for (const Accessor& a : kAccessors)
        (options.*a.Set)(value++);
    options.SetOverwriteMode(TRV_OVERWRITE_IF_NEWER);
    options.SetDoWipe(1);
    options.SetDoMove(0);
    options.SetCompressedCopy(1);
    options.SetAbortOnErrors(1);
    // 0x1AF is 431 in decimal, the number the XML tests look for in the copy-meta-data element.
    options.SetCopyMetaData(0x1AF);
    // The one value the command XML refuses out of its range.
    options.SetPerfMode(2);
    return options;
}

// Joins the exporter's whole list, including lines ahead of the process element; a test that needs
// the element alone cuts the text at its start tag.
std::string ProcessOptionsLines(TRV_XmlExporter& exporter)
{
    std::string text;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next)
        text += std::string(node->m_Item) + "\n";
    return text;
}

// Parses the text; the document's top element.
TRV_XmlElement* Parse(const std::string& text, TRV_XmlFile* file)
{
    TRV_XmlParser parser(1);
    if (!parser.LoadXmlText(text.c_str(), file))
        return nullptr;
    // Starts as null, so a document without a head item also gives null, which the callers assert
    // against. The tests keep the file in scope for as long as they use the element.
    TRV_XmlElement* top = nullptr;
    file->GetHeadItem(&top);
    return top;
}

}  // namespace

TEST(ProcessOptions, DefaultsAndAccessors)
{
    TRV_ProcessOptions options;
    EXPECT_EQ(options.IsObjectValid(), 1u);
    for (const Accessor& a : kAccessors)
        EXPECT_EQ((options.*a.Get)(), a.Default) << a.Key;

    // All rows are set before the first one is read back. A setter that wrote into another row's
    // member would leave a wrong number there, since the values 7, 8, 9 and so on are all
    // different.
    uint32_t value = 7;
    for (const Accessor& a : kAccessors)
        (options.*a.Set)(value++);
    value = 7;
    for (const Accessor& a : kAccessors)
        EXPECT_EQ((options.*a.Get)(), value++) << a.Key;
    EXPECT_EQ(options.IsCompressedCopy(), options.GetCompressedCopy());

    // Copies take every member.
    TRV_ProcessOptions copy(options);
    EXPECT_EQ(Values(copy), Values(options));
    TRV_ProcessOptions assigned;
    assigned = options;
    EXPECT_EQ(Values(assigned), Values(options));
}

TEST(ProcessOptions, MetaDataBits)
{
    TRV_ProcessOptions options;
    options.SetCopyMetaData(0x2F | 0x80 | 0x40 | 0x100);
    // Clearing the verify flag may drop bit 0x80 alone: 0x1EF becomes 0x16F.
    options.SetDoVerify(0);
    EXPECT_EQ(options.GetCopyMetaData(), 0x2Fu | 0x40 | 0x100);
    EXPECT_EQ(options.GetDoVerify(), 0u);
    // The argument is a truth value: 5 switches bit 0x80 on and is not stored itself. The getter
    // returns the masked bit, so callers must test for nonzero and not compare with 1.
    options.SetDoVerify(5);
    EXPECT_EQ(options.GetDoVerify(), 0x80u);
    // The progress flag is bit 0x40, so the verify bit set just before has to stay.
    options.SetShowProgress(0);
    EXPECT_EQ(options.GetCopyMetaData(), 0x2Fu | 0x80 | 0x100);
    options.SetShowProgress(1);
    EXPECT_NE(options.GetShowProgress(), 0u);

    options.SetCopyMetaData(0);
    options.AddMetaDataFlags(0x1);
    // 0x1 is already set, so the flags have to be joined by OR; adding 0x5 to 0x1 would give 0x6.
    options.AddMetaDataFlags(0x4 | 0x1);
    EXPECT_EQ(options.GetCopyMetaData(), 0x5u);

    // One of the bits 0x2, 0x8 or 0x20 is enough for the answer 1. 0x1, 0x4, 0x40, 0x80 and 0x100
    // do not ask for it, neither in the combinations here nor does an empty set.
    struct Case {
        uint32_t bits;
        int admin;
    } cases[] = {{0x1 | 0x4 | 0x100, 0}, {0x1 | 0x4 | 0x100 | 0x8, 1}, {0x2, 1}, {0x20, 1},
                 {0x40 | 0x80, 0},       {0x2F, 1},                    {0, 0}};
    for (const Case& c : cases) {
        options.SetCopyMetaData(c.bits);
        EXPECT_EQ(options.AdminPermissionsRequired(), c.admin) << std::hex << c.bits;
    }
}

TEST(ProcessOptions, OverwriteModeNames)
{
    // Numbers without a keyword, here 7 and the largest 32-bit value, take the name of mode 0, so
    // the caller gets a printable name for them too.
    struct Case {
        uint32_t mode;
        const char* name;
    } cases[] = {{0, "ALWAYS"}, {1, "SKIP"}, {2, "GEN-NAME"}, {3, "IF-NEWER"}, {7, "ALWAYS"}, {0xFFFFFFFF, "ALWAYS"}};
    TRV_ProcessOptions options;
    for (const Case& c : cases) {
        options.SetOverwriteMode(c.mode);
        EXPECT_STREQ(options.GetOverwriteModeName(), c.name) << c.mode;
    }
}

// The ranged rows: each default lies inside its range; a key without a
// range (or none at all) takes the whole 32-bit range; a stored value
// outside the range reads back as it was, so older files stay as written.
TEST(ProcessOptions, RangesOfTheRows)
{
    const struct {
        const char* Key;
        uint32_t Minimum;
        uint32_t Maximum;
    } ranged[] = {
        {TRV_PROCESS_OVERWRITE_MODE, 0, 3}, {TRV_PROCESS_STREAM_COUNT, 1, 128},
        {TRV_PROCESS_DIR_SCAN_THREADS, 1, 32}, {TRV_PROCESS_DIR_SCAN_MODE, 0, 1},
        {TRV_PROCESS_PERF_MODE, 0, 2}, {TRV_PROCESS_ABORT_TIME_UNITS, 0, 1},
        {TRV_PROCESS_MAX_INPUT_LIST, 1, 1000000}, {"FileDelay", 0, 100},
        {"BlockDelay", 0, 100}, {"RetryCount", 0, 10},
        {"RetryTimeOut", 0, 3600}, {"MaxPendingTask", 1000, 100000},
        {"MaxErrors", 0, UINT32_MAX},
        {"NoSuchKey", 0, UINT32_MAX}, {nullptr, 0, UINT32_MAX},
    };
    const TRV_ProcessOptions defaults;
    for (const auto& row : ranged) {
        const TRV_SettingRange range = TRV_ProcessOptions::RangeOf(row.Key);
        const char* key = row.Key ? row.Key : "(null)";
        EXPECT_EQ(range.Minimum, row.Minimum) << key;
        EXPECT_EQ(range.Maximum, row.Maximum) << key;
        // Tests the value just below the range; for StreamCount, 1 to 128, that is 0. A minimum of
        // 0 is skipped because 0 - 1 would wrap to 4294967295.
        EXPECT_FALSE(row.Minimum > 0 && range.Holds(row.Minimum - 1)) << key;
        // Tests the value just above, 129 for StreamCount. The sum is made in 64 bits, and a
        // maximum of UINT32_MAX is skipped because no 32-bit value lies above it.
        EXPECT_FALSE(row.Maximum < UINT32_MAX && range.Holds(uint64_t{row.Maximum} + 1)) << key;
        for (const Accessor& a : kAccessors) {
            // The null row has to be ruled out before strcmp, which must not be given a null
            // pointer. "NoSuchKey" matches no row, so neither of the two has a default to check.
            if (row.Key && strcmp(a.Key, row.Key) == 0) {
                EXPECT_TRUE(range.Holds((defaults.*a.Get)())) << key;
            }
        }
    }

    TRV_ConfigObj stored("ProcessOptions", nullptr);
    // 256 is above the maximum of 32, and 7 below is above 2. Deserialize takes both, so callers
    // cannot assume that a loaded value lies in its range.
    stored.AddField(TRV_PROCESS_DIR_SCAN_THREADS, "256", 0);
    stored.AddField(TRV_PROCESS_PERF_MODE, "7", 0);
    TRV_ProcessOptions read;
    ASSERT_EQ(read.Deserialize(&stored), 1);
    EXPECT_EQ(read.GetDirScanThreads(), 256u);
    EXPECT_EQ(read.GetPerfMode(), 7u);
}

TEST(ProcessOptions, ConfigurationRoundTrip)
{
    TRV_ProcessOptions options = DistinctProcessOptions();
    TRV_ConfigObj object("ProcessOptions", nullptr);
    // Serialize has to clear the object first; otherwise this field would stay and the count would
    // be 22 instead of the table's 21.
    object.AddField("Stale", "1", 0);
    ASSERT_EQ(options.Serialize(&object), 1);
    EXPECT_EQ(object.IsFieldExists("Stale"), 0);
    ASSERT_EQ(object.GetFieldCount(), std::size(kAccessors));
    for (const Accessor& a : kAccessors) {
        uint32_t stored = 0;
        // The return value is checked as well as the number: DoMove holds 0, and stored starts as
        // 0, so a missing field could pass the comparison alone.
        EXPECT_EQ(object.GetField(a.Key, &stored), 1) << a.Key;
        EXPECT_EQ(stored, (options.*a.Get)()) << a.Key;
    }

    // Through the text form, as files and the remote interface carry it.
    std::unique_ptr<TRV_ConfigObj> copy(object.Clone());
    TRV_ProcessOptions read;
    ASSERT_EQ(read.Deserialize(copy.get()), 1);
    EXPECT_EQ(Values(read), Values(options));

    TRV_ProcessOptions content;
    ASSERT_EQ(content.SetContent(&options), 1);
    EXPECT_EQ(Values(content), Values(options));
    EXPECT_EQ(content.SetContent(nullptr), 0);
}

TEST(ProcessOptions, DeserializeKeepsAbsentMembersAndRefusesBadValues)
{
    TRV_ConfigObj partial;
    partial.AddField("StreamCount", static_cast<uint32_t>(8), 0);
    TRV_ProcessOptions options = DistinctProcessOptions();
    std::vector<uint32_t> before = Values(options);
    ASSERT_EQ(options.Deserialize(&partial), 1);
    // Index 1 is StreamCount, which goes from 102 to 8; the other entries must stay as they were.
    before[1] = 8;
    EXPECT_EQ(Values(options), before);

    TRV_ConfigObj bad;
    // The good value is added ahead of the bad one. Deserialize therefore has to check the fields
    // before it assigns any, or FileDelay would change from 105 to 3.
    bad.AddField("FileDelay", static_cast<uint32_t>(3), 0);
    bad.AddField("MaxErrors", "many", 0);
    ReportCapture capture;
    EXPECT_EQ(options.Deserialize(&bad), 0);
    EXPECT_EQ(Values(options), before);  // nothing taken, FileDelay neither
    EXPECT_TRUE(capture.Contains("TRV_ProcessOptions::Deserialize: invalid value of MaxErrors - many"));
    EXPECT_EQ(options.Deserialize(nullptr), 0);
    EXPECT_EQ(options.Serialize(nullptr), 0);
}

TEST(ProcessOptions, XmlForm)
{
    TRV_ProcessOptions options = DistinctProcessOptions();
    TRV_XmlExporter exporter("16.8.24");
    ASSERT_EQ(options.ExportXml(&exporter, 1, TRV_PROCESS_OPTIONS_XML_ALL), 1);
    std::string text = ProcessOptionsLines(exporter);
    // The sample lines cover the three ways a value is written: a keyword for the overwrite mode,
    // yes or no for the flags and a decimal number for the rest. Level 1 indents the process
    // element by two spaces and its children by four.
    for (const char* line : {"  <process>\n", "    <overwrite-mode>IF-NEWER</overwrite-mode>\n",
                             "    <stream-count>102</stream-count>\n", "    <copy-meta-data>431</copy-meta-data>\n",
                             "    <do-wipe>yes</do-wipe>\n", "    <do-move>no</do-move>\n",
                             "    <abort-time-value>121</abort-time-value>\n", "  </process>\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;

    // Read back from the element itself and from a settings element.
    TRV_XmlFile file;
    TRV_XmlElement* process = Parse(text, &file);
    ASSERT_NE(process, nullptr);
    TRV_ProcessOptions fromElement;
    // The target starts from the defaults and missing elements are reset, so a setting that the
    // export left out would show: StreamCount would read 1 and not 102.
    ASSERT_EQ(fromElement.ImportXml(process, 1, 1), 1);
    EXPECT_EQ(Values(fromElement), Values(options));

    // The lines ahead of the process element are cut off, because an XML declaration may stand
    // only at the very start of a document.
    std::string settings = "<settings>\n" + text.substr(text.find("  <process>")) + "</settings>\n";
    TRV_XmlFile settingsFile;
    TRV_XmlElement* top = Parse(settings, &settingsFile);
    ASSERT_NE(top, nullptr);
    TRV_ProcessOptions fromSettings;
    // ImportXml gets the enclosing element here and has to find the process child by itself.
    ASSERT_EQ(fromSettings.ImportXml(top, 1, 1), 1);
    EXPECT_EQ(Values(fromSettings), Values(options));
}

TEST(ProcessOptions, XmlFieldSelection)
{
    TRV_ProcessOptions options = DistinctProcessOptions();
    TRV_XmlExporter exporter("16.8.24");
    // Bit i of the mask selects row i of the table: bit 0 is OverwriteMode and bit 10 is
    // CopyMetaData. The exact comparison below proves that no other setting is written.
    ASSERT_EQ(options.ExportXml(&exporter, 0, (1u << 0) | (1u << 10)), 1);
    std::string text = ProcessOptionsLines(exporter);
    std::string body = text.substr(text.find("<process>"));
    EXPECT_EQ(body, "<process>\n  <overwrite-mode>IF-NEWER</overwrite-mode>\n  <copy-meta-data>431</copy-meta-data>\n"
                    "</process>\n");
    EXPECT_EQ(options.ExportXml(nullptr, 0, 1), 0);
}

// A settings element may carry a "process" value of its own beside the
// process options; the options are read from the element that has children.
TEST(ProcessOptions, XmlBesideAProcessValue)
{
    const char* text = "<attributes>\n"
                       "  <process>FILES</process>\n"
                       "  <process>\n"
                       "    <stream-count>4</stream-count>\n"
                       "  </process>\n"
                       "</attributes>\n";
    TRV_XmlFile file;
    TRV_XmlElement* top = Parse(text, &file);
    ASSERT_NE(top, nullptr);
    TRV_ProcessOptions options;
    ASSERT_EQ(options.ImportXml(top, 1, 1), 1);
    // The default of 1 here would mean that the first process element, which has text but no
    // children, had been read.
    EXPECT_EQ(options.GetStreamCount(), 4u);
}

// A performance mode no run takes fails the import of the XML as the run
// would fail; the stored form keeps what it holds.
TEST(ProcessOptions, AnXmlPerformanceModeOutOfItsRangeIsRefused)
{
    TRV_XmlFile file;
    TRV_XmlElement* process = Parse("<process><perf-mode>3</perf-mode></process>", &file);
    ASSERT_NE(process, nullptr);
    TRV_ProcessOptions options;
    // Has to exist before the import, so that the report made during the call is caught.
    ReportCapture capture;
    EXPECT_EQ(options.ImportXml(process, 1, 1), 0);
    EXPECT_TRUE(capture.Contains("TRV_ProcessOptions::ImportXml: Invalid performance mode - 3"));
    EXPECT_EQ(options.GetPerfMode(), 0u);
    TRV_XmlFile good;
    process = Parse("<process><perf-mode>2</perf-mode></process>", &good);
    ASSERT_NE(process, nullptr);
    // 2 is the top of the range 0 to 2 and must still be accepted.
    EXPECT_EQ(options.ImportXml(process, 1, 1), 1);
    EXPECT_EQ(options.GetPerfMode(), 2u);
}

TEST(ProcessOptions, XmlImportFlags)
{
    const char* partial = "<process><stream-count>4</stream-count><do-move>yes</do-move></process>";
    TRV_XmlFile file;
    TRV_XmlElement* process = Parse(partial, &file);
    ASSERT_NE(process, nullptr);

    // resetMissing 1: the absent members take the defaults.
    TRV_ProcessOptions reset = DistinctProcessOptions();
    ASSERT_EQ(reset.ImportXml(process, 1, 1), 1);
    std::vector<uint32_t> expected = Values(TRV_ProcessOptions());
    expected[1] = 4;
    // Index 14 is DoMove, where "yes" reads as 1. Both the defaults and the distinct options hold
    // 0 there, so the change is visible in either half of the test.
    expected[14] = 1;
    EXPECT_EQ(Values(reset), expected);

    // resetMissing 0: they keep their values.
    TRV_ProcessOptions kept = DistinctProcessOptions();
    ASSERT_EQ(kept.ImportXml(process, 0, 1), 1);
    expected = Values(DistinctProcessOptions());
    expected[1] = 4;
    expected[14] = 1;
    EXPECT_EQ(Values(kept), expected);

    // A bad value: refused whole with failOnError, skipped without.
    const char* bad = "<process><stream-count>4</stream-count><file-delay>slow</file-delay>"
                      "<overwrite-mode>SOMETIMES</overwrite-mode></process>";
    TRV_XmlFile badFile;
    TRV_XmlElement* badProcess = Parse(bad, &badFile);
    ASSERT_NE(badProcess, nullptr);
    ReportCapture capture;
    TRV_ProcessOptions strict = DistinctProcessOptions();
    // The valid stream-count of 4 must not be taken either; it stays 102. file-delay is bad as
    // well, but only the report about the overwrite mode is checked.
    EXPECT_EQ(strict.ImportXml(badProcess, 1, 1), 0);
    EXPECT_EQ(Values(strict), Values(DistinctProcessOptions()));
    EXPECT_TRUE(capture.Contains("TRV_ProcessOptions::ImportXml: invalid value of OVERWRITE-MODE"));

    TRV_ProcessOptions lenient = DistinctProcessOptions();
    // Without failOnError the call succeeds and takes what it can: StreamCount becomes 4, while
    // FileDelay stays 105 and the overwrite mode keeps its value because their texts are skipped.
    EXPECT_EQ(lenient.ImportXml(badProcess, 0, 0), 1);
    expected = Values(DistinctProcessOptions());
    expected[1] = 4;
    EXPECT_EQ(Values(lenient), expected);

    // No process element at all reads as an empty one.
    TRV_XmlFile emptyFile;
    TRV_XmlElement* none = Parse("<settings><other>1</other></settings>", &emptyFile);
    ASSERT_NE(none, nullptr);
    TRV_ProcessOptions untouched = DistinctProcessOptions();
    // With resetMissing 0 an absent process element changes nothing and still counts as success,
    // whereas a null element is a failure.
    EXPECT_EQ(untouched.ImportXml(none, 0, 1), 1);
    EXPECT_EQ(Values(untouched), Values(DistinctProcessOptions()));
    EXPECT_EQ(untouched.ImportXml(nullptr, 1, 1), 0);
}
