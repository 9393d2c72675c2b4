// What every operation settings class does alike, written once and run for
// each class: settings filled with values other than the defaults come back
// equal through the stored form (a saved and reloaded configuration file),
// through a copy, and through the command XML (exported, checked by xmllint,
// parsed back and imported into new settings); a damaged stored form fails
// to read and leaves them as they were. One traits row per class names its
// XML element, how it imports, what its command XML has no element for (the
// reader keeps its own value there) and the damages that fail its read.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "configobj/TRV_Protect.h"
#include "libhbkl/CommandTestSupport.h"
#include "libhbkl/settings/OperationFills.h"
#include "libhbkl/settings/OperationTestSupport.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "records/TRV_PerfTask.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/TRV_SDupOperation.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlExporter.h"

namespace {

using command_test::WithoutNow;
using operation_test::SavedCommand;

// The stored form as text, a protected password's (randomly encrypted)
// value left out.
template <typename Settings>
std::string WithoutProtectedValues(const Settings& settings)
{
    // Each pass cuts from the prefix up to the end of its line, so the field's name in front and
    // the newline stay: a text of x, prefix, abc, newline, y becomes x, newline, y. The next
    // search starts at the same index because the rest of the text has moved up to it, and the
    // loop ends because each cut takes one prefix away.
    std::string text = operation_test::Stored(settings);
    for (size_t start = text.find(TRV_PROTECTED_PREFIX); start != std::string::npos;
         start = text.find(TRV_PROTECTED_PREFIX, start)) {
        const size_t end = text.find('\n', start);
        // A value on the last line may have no newline after it. The find then gives npos, and the
        // whole rest of the text is erased.
        text.erase(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return text;
}

// The text with every line holding a protected value left out.
std::string WithoutProtectedLines(std::string text)
{
    // The cut starts at the prefix, so what stands before it on the line and the newline remain.
    // Two texts still differ here if one of them has the protected field and the other has not;
    // just the encrypted value is ignored. This one works on any text, also one read from an old
    // file, while WithoutProtectedValues starts from a settings object.
    for (size_t start = text.find(TRV_PROTECTED_PREFIX); start != std::string::npos;
         start = text.find(TRV_PROTECTED_PREFIX, start)) {
        const size_t end = text.find('\n', start);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return text;
}

// Binary mode keeps the bytes as they are in the file, which the byte comparisons below depend on.
// A file that cannot be opened gives an empty string and no error of its own, so a missing fixture
// shows up as a mismatch against empty text.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A damaged stored form: what is added to an object that already holds
// valid changed values, and (part of) the message the failed read reports.
struct Damage {
    // A std::function, because the damages come both as lambdas that capture values (Key,
    // ChildKey) and as the plain function EmptyActionList.
    std::function<void(TRV_ConfigObj*)> Apply;
    // Matched as a part of the reported text and held as a bare pointer, so it has to be a string
    // literal or something else that outlives the damage list.
    const char* Message;
};

// A field of the given number or text, added.
std::function<void(TRV_ConfigObj*)> Key(const char* name, uint32_t value)
{
    // The lambda runs long after Key has returned. The number is copied into it, but of the name
    // it keeps just the pointer, so pass a literal.
    return [=](TRV_ConfigObj* object) { object->AddField(name, value, 0); };
}
std::function<void(TRV_ConfigObj*)> TextKey(const char* name, const char* value)
{
    // The value is copied into a string that the lambda owns, so a caller may pass the c_str() of
    // a string that is gone by the time the damage is applied. The name is still kept as a
    // pointer.
    const std::string text = value;
    return [=](TRV_ConfigObj* object) { object->AddField(name, text.c_str(), 0); };
}

// A child object holding one field of the given value.
std::function<void(TRV_ConfigObj*)> ChildKey(const char* child, const char* name, const char* value)
{
    // All three texts are kept as pointers here, unlike the value in TextKey, so they have to be
    // literals. The child is added afresh with this one field, which means the read finds an
    // object that is there but holds a bad value.
    return [=](TRV_ConfigObj* object) { object->AddConfigObj(child)->AddField(name, value, 0); };
}

// An action list whose first action has the given field.
std::function<void(TRV_ConfigObj*)> FirstAction(const char* name, uint32_t value)
{
    return [=](TRV_ConfigObj* object) {
        // The nesting follows the stored form: an outer ActionList object for the settings of the
        // list, an inner ActionList for its entries, and the entries named by number, the first
        // being 0. With one level left out, the read would stop at the missing list and report
        // that in place of the bad field.
        object->AddConfigObj("ActionList")->AddConfigObj("ActionList")->AddConfigObj("0")->AddField(name, value, 0);
    };
}

// An action list object without its list.
void EmptyActionList(TRV_ConfigObj* object) { object->AddConfigObj("ActionList"); }

// The defaults of a row: a body exported as a saved command writes it,
// imported with ImportXml(element), compared through the stored form.
template <typename S>
struct RowBase {
    using Settings = S;
    // The command types whose settings row of the command table is this
    // class's (none: a class no saved command is made of on its own).
    static constexpr std::array<uint32_t, 0> CommandTypes{};
    // What the command type itself sets in the settings it reads.
    static void OfType(Settings*, uint32_t) {}
    // A row changes one of these defaults by declaring a member of the same name, which hides this
    // one. Nothing is virtual: the tests call through Row::, so the choice is made at compile
    // time, and a replacement whose name is misspelt is silently not used. Tag, Fill and
    // WithoutXmlForm have no default, so a row without one of them does not compile.
    static std::string Export(const Settings& settings, const char* tag)
    {
        return settings_test::ExportCommand(settings, tag);
    }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(root); }
    // What the tests compare in place of the settings themselves. A member that the stored form
    // does not show is not checked by it; rows that need such a member checked do it in
    // ExpectKept.
    static std::string Comparable(const Settings& settings) { return operation_test::Stored(settings); }
    // The process options travel in the command XML, these of their
    // members (bit n: the n-th in the stored form's order).
    static constexpr bool ProcessInXml = true;
    // Read by the process options test to decide which members must come back from the XML. A row
    // whose body writes fewer of them declares its own mask.
    static constexpr uint32_t ProcessFields = TRV_PROCESS_OPTIONS_XML_ALL;
    // Valid values a failed read must not take in, and the damages that
    // fail it.
    static void Changed(TRV_ConfigObj*) {}
    // An empty list makes the failed read test skip the row, so a class gets no check of its error
    // paths until its row lists damages.
    static std::vector<Damage> Damages() { return {}; }
    // What a failed read keeps that the stored form does not show.
    static void ExpectKept(const Settings&, const char*) {}
};

// The options with the members outside the fields taken from the other's.
void TakeOutsideFields(TRV_ProcessOptions* options, const TRV_ProcessOptions& other, uint32_t fields)
{
    // Works on the stored form so that it needs no getter and setter for each option. With a mask
    // of binary 101, the first and third fields come from options, the second and all later ones
    // from other.
    TRV_ConfigObj own("ProcessOptions", nullptr);
    TRV_ConfigObj others("ProcessOptions", nullptr);
    TRV_ConfigObj mixed("ProcessOptions", nullptr);
    // A failing ASSERT leaves just this helper, not the test that called it. The options are
    // written by the last step alone, so after an early failure they are still what they were.
    ASSERT_EQ(options->Serialize(&own), 1);
    ASSERT_EQ(other.Serialize(&others), 1);
    uint32_t bit = 0;
    // The bit number is the position in the list of fields that options wrote, so adding or moving
    // a field in the stored form of the process options shifts what each mask bit means. The mask
    // is 32 bits wide and the shift is undefined beyond that, so it cannot describe a 33rd field.
    for (const TRV_Field* field = own.GetFieldList()->GetHead(); field; field = field->GetNext(), ++bit) {
        const TRV_ConfigObj& from = fields & (1u << bit) ? own : others;
        // The other side's value is looked up by name, so just the order of own matters. The field
        // has to be present in both stored forms.
        ASSERT_EQ(mixed.AddField(field->GetName(), from.GetField(field->GetName()), 1), 1);
    }
    ASSERT_EQ(options->Deserialize(&mixed), 1);
}

struct AttrRow : RowBase<TRV_AttrOperation> {
    static constexpr const char* Tag = "attributes";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_ATTRIBUTES};
    static void Fill(Settings* s) { operation_test::FillAttrOperation(s); }
    // The expected settings take the reader's own value, which makes the two sides equal in that
    // member whatever was filled in. The member is thereby no longer tested by the XML tests, so
    // name here just what the command XML has no element for.
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    // The value has to be valid and differ from the one Fill sets. If it were invalid, it could
    // fail the read before the damage does; if it were equal, a read that wrongly took it in would
    // not show.
    static void Changed(TRV_ConfigObj* o) { o->AddField("UpdateModificationDate", 0u, 0); }
    static std::vector<Damage> Damages()
    {
        // The dates fail in different ways: 2024:3:5 has no time part, yesterday is no date at
        // all, and 2024:02:30:00:00:00 has all six parts but names a day that February does not
        // have. The attribute messages print the number in hexadecimal, so 64 is expected as 0x40.
        return {
            {TextKey("CreationDate", "2024:3:5"),
             "TRV_AttrOperation::Deserialize: invalid creation date string - 2024:3:5"},
            {TextKey("ModificationDate", "yesterday"),
             "TRV_AttrOperation::Deserialize: invalid last modification date string - yesterday"},
            {TextKey("LastAccessDate", "2024:02:30:00:00:00"),
             "TRV_AttrOperation::Deserialize: invalid last access date string - 2024:02:30:00:00:00"},
            {Key("ProcessMode", 3), "TRV_AttrOperation::Deserialize: Invalid process mode - 3"},
            {Key("SetAttributes", 64), "TRV_AttrOperation::Deserialize: Invalid attributes to set - 0x40"},
            {Key("ResetAttributes", 8), "TRV_AttrOperation::Deserialize: Invalid attributes to reset - 0x8"},
        };
    }
};

struct ClsRow : RowBase<TRV_ClsOperation> {
    static constexpr const char* Tag = "classify";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_CLASSIFY};
    static void Fill(Settings* s) { operation_test::FillClsOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // The sorting and counting modes belong to the stored form but not to the command XML.
        // That is why they are set aside here and still have damages of their own below.
        expected.SetSortingMode(read.GetSortingMode());
        expected.SetDscMode(read.GetDscMode());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("PluginName", "Changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The inputs mode is reported under TRV_Operation, whose reader checks it, not under this
        // class. Together with the changed PluginName it shows that an error in the shared part
        // also leaves the class's own fields alone.
        return {
            {Key("ProcessMode", 6), "TRV_ClsOperation::Deserialize: Invalid process mode - 6"},
            {Key("SortingMode", 4), "TRV_ClsOperation::Deserialize: Invalid sorting mode - 4"},
            {Key("DscMode", 2), "TRV_ClsOperation::Deserialize: Invalid disk space counting mode - 2"},
            {Key("ReportFormat", 7), "TRV_ClsOperation::Deserialize: Invalid report format - 7"},
            {Key("InputsMode", 9), "TRV_Operation::Deserialize: Invalid inputs mode - 9"},
        };
    }
};

struct CmpRow : RowBase<TRV_CmpOperation> {
    static constexpr const char* Tag = "cmp";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_COMPARE};
    static void Fill(Settings* s) { operation_test::FillCmpOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o) { o->AddField("SourceDirectory", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // A bad action is reported by the reader of the single action, a missing inner list by the
        // reader of the list, so both levels below the operation are seen to pass their failure
        // up.
        return {
            {Key("FileCompareMode", 8), "TRV_CmpOperation::Deserialize: Invalid file compare mode - 8"},
            {Key("InputsMode", 5), "TRV_Operation::Deserialize: Invalid inputs mode - 5"},
            {FirstAction("ActionType", 12), "TRV_CmpAction::Deserialize: Invalid action type - 12"},
            {EmptyActionList, "TRV_CmpActionList::Deserialize: Cannot access compare action list object"},
        };
    }
};

struct CopyRow : RowBase<TRV_CopyOperation> {
    static constexpr const char* Tag = "copy";
    // One settings class serves both types, so the command table test runs twice for this row, the
    // second time with the move flag on. Without that run, a wrong table row for moves would go
    // unnoticed.
    static constexpr std::array<uint32_t, 2> CommandTypes{TRV_CMD_COPY, TRV_CMD_MOVE};
    // A move command's copy settings have the move flag on, a copy's off.
    static void OfType(Settings* s, uint32_t type) { s->GetProcessOptions()->SetDoMove(type == TRV_CMD_MOVE); }
    static void Fill(Settings* s) { operation_test::FillCopyOperation(s); }
    // The import wants the command type in front of the element. The direct XML tests pass the
    // copy type each time; reading as a move is covered through the command table.
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(TRV_CMD_COPY, root); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o)
    {
        // One number and one text, so that a read which takes in fields of either kind before it
        // fails is caught.
        o->AddField("RetryCount", 77u, 0);
        o->AddField("PreCopyCommand", "changed", 0);
    }
    static std::vector<Damage> Damages()
    {
        // The failures come from three places: the operation's own range checks, the nested log
        // and mail options that are handed a word where a number is expected, and the list of
        // destinations.
        return {
            {Key("CopyMode", 4), "TRV_CopyOperation::Deserialize: Invalid copy mode - 4"},
            {Key("VerifyMode", 8), "TRV_CopyOperation::Deserialize: Invalid verify mode - 8"},
            {Key("StopAfterTimeUnits", 2), "TRV_CopyOperation::Deserialize: Invalid stop after time units - 2"},
            {ChildKey("CopyLog", "History", "ten"), "TRV_LogOptions::Deserialize: invalid value of History - ten"},
            {ChildKey("StatusNotifications", "Format", "html"),
             "TRV_EmailOptions::Deserialize: invalid value of Format - html"},
            {[](TRV_ConfigObj* o) {
                 // A destination is stored as the name of a field, not as its value, so the text
                 // that is too long goes into the name. TRV_MAX_PATH characters are already
                 // refused.
                 o->AddConfigObj("DestDirList")->AddField(std::string(TRV_MAX_PATH, 'd').c_str(), 0u, 0);
             },
             "TRV_CopyOperation::Deserialize: cannot add dest directory"},
        };
    }
};

struct DelRow : RowBase<TRV_DelOperation> {
    static constexpr const char* Tag = "delete";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_DELETE};
    static void Fill(Settings* s) { operation_test::FillDelOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // Just the command name is set aside. The rest of what the stored form shows has to
        // survive the XML, so a value lost there fails the test.
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("LogDirectory", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // Format 0 is refused as well as 3, so a zero in this field is an error and not taken as a
        // default. For the stream count just the field's name is expected, since the message is
        // matched as a part of the report.
        return {
            {Key("LogFormat", 3), "TRV_DelOperation::Deserialize: Invalid log format - 3"},
            {Key("LogFormat", 0), "TRV_DelOperation::Deserialize: Invalid log format - 0"},
            {Key("LogMode", 4), "TRV_DelOperation::Deserialize: Invalid log mode - 4"},
            {ChildKey("ErrorNotifications", "Flags", "all"),
             "TRV_EmailOptions::Deserialize: invalid value of Flags - all"},
            {ChildKey("ProcessOptions", "StreamCount", "x"), "StreamCount"},
        };
    }
};

struct DupRow : RowBase<TRV_DupOperation> {
    static constexpr const char* Tag = "dup";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_DUPLICATES};
    static void Fill(Settings* s) { operation_test::FillDupOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // The process mode has no element in the body of this command, so an import leaves the
        // mode that the reading settings already had.
        expected.SetProcessMode(read.GetProcessMode());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o)
    {
        o->AddField("ReportLabel", "Changed", 0);
        // Excluded directories are stored as field names with an empty value. A child list is
        // changed along with a plain field because a list could be emptied or filled before a
        // later check fails, and the comparison would then show it.
        o->AddConfigObj("ExcludeDirs")->AddField("/changed", "", 0);
    }
    static std::vector<Damage> Damages()
    {
        // The message for the missing action list has no class name in front, unlike those of the
        // other rows. The text here has to follow what the reader reports, not the common pattern.
        return {
            {Key("SignatureType", 3), "TRV_DupOperation::Deserialize: Invalid signature type - 3"},
            {Key("SignatureType", 4), "TRV_DupOperation::Deserialize: Invalid signature type - 4"},
            {Key("InputsMode", 4), "TRV_Operation::Deserialize: Invalid inputs mode - 4"},
            {FirstAction("ActionType", 8), "TRV_DupAction::Deserialize: Invalid action type - 8"},
            {EmptyActionList, "Unable to access Dup action list."},
        };
    }
};

struct FimRow : RowBase<TRV_FimOperation> {
    static constexpr const char* Tag = "fim";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_FIM};
    static void Fill(Settings* s) { operation_test::FillFimOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // These members are stored but have no element in the command XML, so the import cannot
        // bring them. Taking them from the settings that were read also covers values the reader
        // made for itself.
        expected.SetSignDate(read.GetSignDate());
        expected.SetSignTime(read.GetSignTime());
        expected.SetReportTitle(read.GetReportTitle());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o)
    {
        o->AddField("ReportTitle", "Changed", 0);
        o->AddField("MonitorFlags", 1u, 0);
    }
    static std::vector<Damage> Damages()
    {
        // Three different readers report here: the operation for its own field, the single action
        // and the action list. Each has to stop the whole read, not just skip its own part.
        return {
            {Key("SignatureType", 3), "TRV_FimOperation::Deserialize: Invalid signature type - 3"},
            {FirstAction("ActionType", 13), "TRV_FimAction::Deserialize: Invalid action type - 13"},
            {EmptyActionList, "TRV_FimActionList::Deserialize: Cannot access action list object"},
            {Key("InputsMode", 9), "TRV_Operation::Deserialize: Invalid inputs mode - 9"},
        };
    }
};

struct HashRow : RowBase<TRV_HashOperation> {
    static constexpr const char* Tag = "hash";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_HASH};
    static void Fill(Settings* s) { operation_test::FillHashOperation(s); }
    // This class's import takes one more argument before the element, which the test leaves null.
    // The default of RowBase passes the element alone and would not fit.
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    // Nothing is set aside, so each member that the stored form shows has to come back from the
    // XML. A new stored member without an element makes this row fail.
    static void WithoutXmlForm(Settings&, const Settings&) {}
    static void Changed(TRV_ConfigObj* o) { o->AddField("ReportTitle", "Changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The Rules object is added without the inner list that the rule reader looks for, the
        // same kind of damage that EmptyActionList does to an action list.
        return {
            {Key("SignatureType", 5), "TRV_HashOperation::Deserialize: Invalid signature type - 5"},
            {Key("SignatureType", 3), "TRV_HashOperation::Deserialize: Invalid signature type - 3"},
            {[](TRV_ConfigObj* o) { o->AddConfigObj("Rules"); },
             "TRV_SearchRuleList::Deserialize: Cannot access rule list object"},
            {ChildKey("ProcessOptions", "StreamCount", "many"), "StreamCount"},
        };
    }
};

// One organizing rule: its "action" element inside the organizing body.
struct HsmCommandRow : RowBase<TRV_HsmCommand> {
    // The class has no CommandTypes of its own, so it inherits the empty array: the command table
    // test skips it and it adds nothing to the set of covered types.
    static constexpr const char* Tag = "organize";
    static void Fill(Settings* s) { operation_test::FillHsmCommand(s); }
    static std::string Export(const Settings& settings, const char* tag)
    {
        // A rule is not a command that can be saved alone, so the document is put together by
        // hand: the organize element is opened, the rule is written one level deeper, and the
        // element is closed again.
        TRV_XmlExporter exporter("16.8.24");
        exporter.AddStartElement(0, tag, {{"name", "Test"}});
        // On failure a lone opening tag is returned. It is not well-formed XML, so the failed
        // export shows in the test that parses the text, with no extra error path here.
        if (!settings.ExportXml(1, &exporter))
            return "<failed>";
        exporter.AddEndElement(0, tag);
        return test_support::Document(exporter);
    }
    static int Import(Settings& settings, TRV_XmlElement* root)
    {
        TRV_XmlElement* action = nullptr;
        // The name is asked for in upper case because that is how the parser gives element names.
        // Without an action element the result is 0, which the callers' checks for 1 turn into a
        // failure.
        return root->GetElement("ACTION", &action) ? settings.ImportXml(action) : 0;
    }
    // A rule leaves out the options that are the whole run's.
    static constexpr uint32_t ProcessFields = TRV_HSM_PROCESS_XML_FIELDS;
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        // The options that a rule does write stay as they were filled and are really compared; the
        // others are replaced by the reader's. Taking over all the options would hide a loss among
        // those that should travel.
        TakeOutsideFields(expected.GetProcessOptions(), *read.GetProcessOptions(), ProcessFields);
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("Name", "Changed", 0); }
    static std::vector<Damage> Damages()
    {
        return {
            {Key("ActionType", 9), "TRV_HsmCommand::Deserialize: Invalid action type - 9"},
        };
    }
};

struct HsmRow : RowBase<TRV_HsmOperation> {
    static constexpr const char* Tag = "organize";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_ORGANIZE};
    static void Fill(Settings* s) { operation_test::FillHsmOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o) { o->AddField("PreProcessAction", "changed", 0); }
    static std::vector<Damage> Damages()
    {
        // Having no HsmList is a damage in itself, the first one below. The other damages
        // therefore need the list to be there, or the read would fail with the wrong message. The
        // inner lambda holds its own copy of the wrapped damage, since it runs after this helper
        // has returned.
        auto withList = [](std::function<void(TRV_ConfigObj*)> more) {
            return [more](TRV_ConfigObj* object) {
                object->AddConfigObj("HsmList");
                more(object);
            };
        };
        // The first damage adds nothing: the changed field alone, without a rule list, is already
        // an invalid stored form. The compression levels 0 and 10 are tried as the numbers on
        // either side of 1 to 9.
        return {
            {[](TRV_ConfigObj*) {}, "TRV_HsmOperation::Deserialize: Unable to access HSM command list."},
            {withList(Key("CompressionLevel", 0)), "TRV_HsmOperation::Deserialize: Invalid compression level - 0"},
            {withList(Key("CompressionLevel", 10)), "TRV_HsmOperation::Deserialize: Invalid compression level - 10"},
            {withList(Key("ProcessMode", 2)), "TRV_HsmOperation::Deserialize: Invalid process mode - 2"},
            {withList(ChildKey("TaskLog", "Mode", "x")), "TRV_LogOptions::Deserialize: invalid value of Mode - x"},
            {[](TRV_ConfigObj* o) { o->AddConfigObj("HsmList")->AddConfigObj("Bad")->AddField("ActionType", 9u, 0); },
             "TRV_HsmCommand::Deserialize: Invalid action type - 9"},
            {[](TRV_ConfigObj* o) {
                 // The two rules are stored under different object names but carry the same Name
                 // field. That shows the check for duplicates goes by the Name field, since the
                 // object names alone would pass.
                 TRV_ConfigObj* list = o->AddConfigObj("HsmList");
                 list->AddConfigObj("One")->AddField("Name", "Same", 0);
                 list->AddConfigObj("Two")->AddField("Name", "Same", 0);
             },
             "Duplicate organize action name - Same"},
        };
    }
    // The next rule's id is not stored: the filled settings hold two rules.
    static void ExpectKept(const Settings& read, const char* message)
    {
        // With two rules filled in, the next id is 3. A failed read that had started its list
        // over, or had counted the rules it refused, could leave another number, and the
        // comparison of stored forms would not notice.
        EXPECT_EQ(read.GetNextCommandId(), 3u) << message;
    }
};

struct MonRow : RowBase<TRV_MonOperation> {
    static constexpr const char* Tag = "monitor";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_MONITOR};
    static void Fill(Settings* s) { operation_test::FillMonOperation(s); }
    // The monitor's body has no process options (nor a report title or a
    // maximum change count): an import keeps the reader's.
    static constexpr bool ProcessInXml = false;
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // Here the whole set of process options is copied from the reader, not a selection by
        // mask, because the body writes none of them. The flag above makes the process options
        // test skip this row for the same reason.
        expected.SetReportTitle(read.GetReportTitle());
        expected.SetMaxChange(read.GetMaxChange());
        expected.GetProcessOptions()->SetContent(read.GetProcessOptions());
        expected.SetCommandId(read.GetCommandId());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("ReportTitle", "Changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The flags are printed in hexadecimal and the other values in decimal. Each unit, type
        // and format has its own check, so each gets its own damage.
        return {
            {Key("Flags", 0x80), "TRV_MonOperation::Deserialize: Invalid disk monitor flags - 0x80"},
            {Key("TriggerChangeRateUnits", 3), "TRV_MonOperation::Deserialize: Invalid change rate units - 3"},
            {Key("TriggerTimeoutUnits", 3), "TRV_MonOperation::Deserialize: Invalid timeout units - 3"},
            {Key("ReportType", 7), "TRV_MonOperation::Deserialize: Invalid report type - 7"},
            {Key("EmailFormat", 99), "TRV_MonOperation::Deserialize: Invalid e-mail format - 99"},
            // Rows of the user's table are a report type, no e-mail format.
            {Key("EmailFormat", 9), "TRV_MonOperation::Deserialize: Invalid e-mail format - 9"},
            {Key("InputsMode", 4), "TRV_Operation::Deserialize: Invalid inputs mode - 4"},
        };
    }
};

struct OperationRow : RowBase<TRV_Operation> {
    static constexpr const char* Tag = "operation";
    static void Fill(Settings* s) { operation_test::FillOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // The inputs mode is set aside too: written as this class alone, the settings have no
        // element for it. Rows that do not list it expect it to come back wherever their stored
        // form shows it.
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
        expected.SetInputsMode(read.GetInputsMode());
    }
    static void Changed(TRV_ConfigObj* o)
    {
        // These are fields of the shared part. The test thus sees whether that part, read on its
        // own, keeps both its plain fields and its lists when a later field is bad.
        o->AddField("CommandName", "Changed", 0);
        o->AddConfigObj("ExcludeDirs")->AddField("/changed", "", 0);
    }
    static std::vector<Damage> Damages()
    {
        return {
            {Key("InputsMode", 4), "TRV_Operation::Deserialize: Invalid inputs mode - 4"},
            {ChildKey("ProcessOptions", "StreamCount", "many"),
             "TRV_ProcessOptions::Deserialize: invalid value of StreamCount - many"},
            {[](TRV_ConfigObj* o) {
                 // The rule is well formed but names a rule kind that does not exist, so the
                 // failure comes from looking up the name and not from a missing object. The
                 // nesting is the same as for actions: object, inner list, numbered entry.
                 TRV_ConfigObj* rule = o->AddConfigObj("Rules")->AddConfigObj("Rules")->AddConfigObj("0");
                 rule->AddField("Name", "NO-SUCH-RULE", 0);
             },
             "NO-SUCH-RULE"},
        };
    }
};

struct PZipRow : RowBase<TRV_PZipOperation> {
    static constexpr const char* Tag = "pzip";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_PZIP};
    static void Fill(Settings* s) { operation_test::FillPZipOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o) { o->AddField("MaxResults", 5u, 0); }
    static std::vector<Damage> Damages()
    {
        // Both numbers next to the range 1 to 9 are tried, because a check of just one end would
        // let the other through.
        return {
            {Key("ZipLevel", 0), "TRV_PZipOperation::Deserialize: Invalid compression level - 0"},
            {Key("ZipLevel", 10), "TRV_PZipOperation::Deserialize: Invalid compression level - 10"},
        };
    }
};

struct PerfRow : RowBase<TRV_PerfOperation> {
    static constexpr const char* Tag = "perf";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_PERF};
    static void Fill(Settings* s)
    {
        // The ampersand here, and the quotes and angle brackets in the task name below, have to be
        // escaped in XML. An export that wrote them raw would give a document that does not parse,
        // or a changed text.
        s->SetTestDirectory("/srv/bench & more");
        s->InitDefaultTasks();
        s->AddTask("Own 'test' & <more>", 1, 65536);
        // The tasks have to be added before this line, because the head of the list is used
        // without a check for an empty list. Clearing the selection of one task shows that the
        // flag travels with each task and is not set again on import.
        s->GetTaskList()->GetHead()->m_Item->SetSelected(0);
        s->SetCommandId(5);
    }
    // The benchmark's body is its test directory and its tests.
    static constexpr bool ProcessInXml = false;
    // Nothing is set aside for this class. It lists no damages either, so the failed read test is
    // skipped for it.
    static void WithoutXmlForm(Settings&, const Settings&) {}
};

struct RtsRow : RowBase<TRV_RtsOperation> {
    static constexpr const char* Tag = "rts";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_RTSYNC};
    static void Fill(Settings* s) { operation_test::FillRtsOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o) { o->AddField("SourceDirectory", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The class has no range checks listed here, so a word in place of a number in the nested
        // process options serves as the damage. It also shows that a failure in a nested object
        // fails the whole read.
        return {
            {ChildKey("ProcessOptions", "StreamCount", "many"),
             "TRV_ProcessOptions::Deserialize: invalid value of StreamCount - many"},
        };
    }
};

struct ScopyRow : RowBase<TRV_ScopyOperation> {
    static constexpr const char* Tag = "scopy";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_SCOPY};
    static void Fill(Settings* s) { operation_test::FillScopyOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    // The password is encrypted with random data at each writing, so two stored forms of the same
    // settings differ in that value. Without the cut, the comparison would fail even for an exact
    // copy.
    static std::string Comparable(const Settings& settings) { return WithoutProtectedValues(settings); }
    // The password never leaves the machine in a command.
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // The value is cut from the comparison, but the rest of its line is not. Taking over the
        // reader's password makes both sides agree on that too.
        expected.SetDestPassword(read.GetDestPassword());
        expected.SetCommandId(read.GetCommandId());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("DestHost", "changed", 0); }
    static std::vector<Damage> Damages()
    {
        // TRV_MAX_NAME characters are one case too long for the reader, which refuses the password
        // rather than shortening it. The expected message ends before any detail, so the password
        // itself is not part of the check.
        static const std::string longPassword(TRV_MAX_NAME, 'p');
        // Port 65535 is the highest that fits the 16 bits of a TCP port, so 65536 is the first
        // number above the range, and 0 is the one below it. A reader that cut the number to 16
        // bits before checking would see 65536 as 0.
        return {
            {Key("DestPort", 0), "TRV_ScopyOperation::Deserialize: Invalid destination port - 0"},
            {Key("DestPort", 65536), "TRV_ScopyOperation::Deserialize: Invalid destination port - 65536"},
            {Key("CompressionLevel", 0), "TRV_ScopyOperation::Deserialize: Invalid compression level - 0"},
            {Key("CompressionLevel", 10), "TRV_ScopyOperation::Deserialize: Invalid compression level - 10"},
            {TextKey("DestPassword", longPassword.c_str()),
             "TRV_ScopyOperation::Deserialize: Destination password longer"},
            {Key("InputsMode", 8), "TRV_Operation::Deserialize: Invalid inputs mode - 8"},
        };
    }
    static void ExpectKept(const Settings& read, const char* message)
    {
        // The comparable text has the password cut out, so a failed read that cleared or replaced
        // it would go unseen there. Hence the direct look at the value.
        EXPECT_STREQ(read.GetDestPassword(), operation_test::kScopyPassword) << message;
    }
};

struct SDupRow : RowBase<TRV_SDupOperation> {
    static constexpr const char* Tag = "sdup";
    // The fill is written out here, not taken from OperationFills.h. It sets at least one value of
    // each part that must travel: an own field, a path with a character to escape, a process
    // option and the search rules.
    static void Fill(Settings* s)
    {
        s->SetSignatureType(TRV_SIG_BLAKE2B);
        s->SetDataDir("/srv/signatures & more");
        s->GetProcessOptions()->SetStreamCount(3);
        operation_test::SetRules(s->GetSearchRules(), "<rules logic='OR'><extension>iso</extension></rules>");
    }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    static void WithoutXmlForm(Settings&, const Settings&) {}
    static void Changed(TRV_ConfigObj* o) { o->AddField("DataDir", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The one damage sits in the nested process options, while the changed value is the
        // class's own DataDir. The test so checks that the own fields are not taken in when a
        // nested part fails.
        return {
            {ChildKey("ProcessOptions", "StreamCount", "many"),
             "TRV_ProcessOptions::Deserialize: invalid value of StreamCount - many"},
        };
    }
};

struct SearchRow : RowBase<TRV_SearchOperation> {
    static constexpr const char* Tag = "search";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_SEARCH};
    static void Fill(Settings* s) { operation_test::FillSearchOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        // The name and the pool name are stored but not written to the command XML, so an
        // importing search keeps those it had.
        expected.SetName(read.GetName());
        expected.SetTikaPoolName(read.GetTikaPoolName());
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("Name", "Changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The action's trigger mode is damaged here, not its type, as the search action has a
        // check of its own for it.
        return {
            {Key("SearchMode", 3), "TRV_SearchOperation::Deserialize: Invalid search mode - 3"},
            {Key("InputsMode", 9), "TRV_Operation::Deserialize: Invalid inputs mode - 9"},
            {FirstAction("TriggerMode", 8), "TRV_SearchAction::Deserialize: Invalid action trigger mode - 8"},
            {EmptyActionList, "TRV_SearchActionList::Deserialize: Cannot access search action list object"},
        };
    }
};

struct SizeRow : RowBase<TRV_SizeOperation> {
    static constexpr const char* Tag = "size";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_ANALYZE};
    static void Fill(Settings* s) { operation_test::FillSizeOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        expected.SetCommandName(read.GetCommandName());
    }
    static void Changed(TRV_ConfigObj* o)
    {
        // A text, a number and a list are changed, three kinds of members that a read could take
        // in separately before it reaches the bad field.
        o->AddField("ReportTitle", "Changed", 0);
        o->AddField("ReportHistory", 99u, 0);
        o->AddConfigObj("ExcludeDirs")->AddField("/changed", "", 0);
    }
    static std::vector<Damage> Damages()
    {
        return {
            {Key("SortingMode", 4), "TRV_SizeOperation::Deserialize: Invalid sorting mode - 4"},
            {Key("DscMode", 2), "TRV_SizeOperation::Deserialize: Invalid disk space counting mode - 2"},
            {Key("InputsMode", 7), "TRV_Operation::Deserialize: Invalid inputs mode - 7"},
            {[](TRV_ConfigObj* o) {
                 // Built by hand because FirstAction adds just the entry. This list also carries
                 // its ActionsMode next to the inner list, so the read gets past the settings of
                 // the list and fails at the condition type of the entry.
                 TRV_ConfigObj* list = o->AddConfigObj("ActionList");
                 list->AddField("ActionsMode", 0u, 0);
                 list->AddConfigObj("ActionList")->AddConfigObj("0")->AddField("CondType", 5u, 0);
             },
             "TRV_SizeAction::Deserialize: Invalid condition type - 5"},
            {[](TRV_ConfigObj* o) {
                 // The entries of the report actions stand directly below their object, with no
                 // inner list in between as ActionList has. One level more would hide the bad
                 // entry from the reader.
                 o->AddConfigObj("ReportActions")->AddConfigObj("0")->AddField("ActionType", 3u, 0);
             },
             "TRV_ReportAction::Deserialize: invalid action type - 3"},
            {EmptyActionList, "TRV_SizeActionList::Deserialize: Cannot access size action list object"},
        };
    }
};

struct SsyncRow : RowBase<TRV_SsyncOperation> {
    static constexpr const char* Tag = "ssync";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_SSYNC};
    static void Fill(Settings* s) { operation_test::FillSsyncOperation(s); }
    static int Import(Settings& settings, TRV_XmlElement* root) { return settings.ImportXml(nullptr, root); }
    // As for the other class with a protected password, the value encrypted anew at each writing
    // has to be cut before two stored forms can be equal.
    static std::string Comparable(const Settings& settings) { return WithoutProtectedValues(settings); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetDestPassword(read.GetDestPassword());
        // The queue length is a setting of the stored form alone. An import cannot change it, so
        // the expected side takes what the reader has.
        expected.SetActionQueueLength(read.GetActionQueueLength());
        expected.SetCommandId(read.GetCommandId());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("SourceDirectory", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The sync mode and the port are this class's own checks. They are expected under its
        // name, although the messages read like those of other classes with the same fields.
        return {
            {Key("DestPort", 0), "TRV_SsyncOperation::Deserialize: Invalid destination port - 0"},
            {Key("SyncMode", 5), "TRV_SsyncOperation::Deserialize: Invalid sync mode - 5"},
            {Key("CompressionLevel", 10), "TRV_SsyncOperation::Deserialize: Invalid compression level - 10"},
            {Key("CompressionLevel", 0), "TRV_SsyncOperation::Deserialize: Invalid compression level - 0"},
        };
    }
    static void ExpectKept(const Settings& read, const char* message)
    {
        // Checked directly for the same reason as in ScopyRow: the comparable text does not
        // contain the password.
        EXPECT_STREQ(read.GetDestPassword(), operation_test::kSsyncPassword) << message;
    }
};

struct SyncRow : RowBase<TRV_SyncOperation> {
    static constexpr const char* Tag = "sync";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_SYNC};
    static void Fill(Settings* s) { operation_test::FillSyncOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read)
    {
        expected.SetCommandId(read.GetCommandId());
        // A log that is not saved has no XML form.
        expected.SetSyncLogDirectory(read.GetSyncLogDirectory());
    }
    static void Changed(TRV_ConfigObj* o) { o->AddField("SourceDirectory", "/changed", 0); }
    static std::vector<Damage> Damages()
    {
        // The three failures come from the nested log options, the shared operation part and the
        // rule list. None of them is a check of the class itself, yet each must leave the changed
        // SourceDirectory out.
        return {
            {ChildKey("SyncLog", "History", "ten"), "TRV_LogOptions::Deserialize: invalid value of History - ten"},
            {Key("InputsMode", 6), "TRV_Operation::Deserialize: Invalid inputs mode - 6"},
            {[](TRV_ConfigObj* o) { o->AddConfigObj("Rules"); },
             "TRV_SearchRuleList::Deserialize: Cannot access rule list object"},
        };
    }
};

struct ZipRow : RowBase<TRV_ZipOperation> {
    static constexpr const char* Tag = "zip";
    static constexpr std::array<uint32_t, 1> CommandTypes{TRV_CMD_ZIP};
    static void Fill(Settings* s) { operation_test::FillZipOperation(s); }
    static void WithoutXmlForm(Settings& expected, const Settings& read) { expected.SetCommandId(read.GetCommandId()); }
    static void Changed(TRV_ConfigObj* o) { o->AddField("DestName", "/changed.zip", 0); }
    static std::vector<Damage> Damages()
    {
        // The level is refused at 0 and 10, the destination mode at a number it does not know.
        // Each of these stands alone in its stored form, since the test builds a new object for
        // each damage.
        return {
            {Key("ZipLevel", 0), "TRV_ZipOperation::Deserialize: Invalid compression level - 0"},
            {Key("ZipLevel", 10), "TRV_ZipOperation::Deserialize: Invalid compression level - 10"},
            {Key("DestMode", 5), "TRV_ZipOperation::Deserialize: Invalid destination mode - 5"},
        };
    }
};

// The fixture holds no state: each test makes its own settings from the row, so the tests can run
// in any order. A new row takes part just when it is also added to the type list below.
template <class Row>
class OperationContract : public ::testing::Test {};

using OperationRows =
    ::testing::Types<AttrRow, ClsRow, CmpRow, CopyRow, DelRow, DupRow, FimRow, HashRow, HsmCommandRow, HsmRow, MonRow,
                     OperationRow, PZipRow, PerfRow, RtsRow, ScopyRow, SDupRow, SearchRow, SizeRow, SsyncRow, SyncRow,
                     ZipRow>;

class RowNames {
public:
    // The index that gtest passes is not needed, as the tag names the row. The fixture file test
    // builds its file names from the same function, so the names must differ from row to row, and
    // a changed tag makes that test look for other files.
    template <class Row>
    static std::string GetName(int)
    {
        // Two rows share the organizing element: the rule is told apart.
        return std::string(Row::Tag) + (std::is_same_v<Row, HsmCommandRow> ? "_rule" : "");
    }
};

// The third argument puts the tag into the test names where gtest would otherwise number the
// types, so a failing class can be seen and filtered by name.
TYPED_TEST_SUITE(OperationContract, OperationRows, RowNames);

// The upper-case name the parser gives the exported root element.
std::string RootName(const char* tag)
{
    // Just the letters a to z are moved, without regard to the locale: sdup becomes SDUP, and
    // other characters stay as they are.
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
    // Taken before anything is saved, so that it is the text of the filled settings themselves and
    // not of something that has been through a file.
    const std::string expected = Row::Comparable(filled);

    TRV_ConfigObj object("CommandData", nullptr);
    ASSERT_EQ(filled.Serialize(&object), 1);
    TempDir dir;
    const std::string path = dir / "command.qly";
    uint32_t error = 0;
    // Saving and loading are given the same key, since the file is read back with the key it was
    // written with.
    ASSERT_EQ(object.Save(path.c_str(), "test-key", &error), 1);
    TRV_ConfigObj loaded("CommandData", nullptr);
    ASSERT_EQ(loaded.Load(path.c_str(), "test-key", &error), 1);
    // The reading settings start from their defaults. Because Fill sets other values, a member
    // that is not read keeps its default and shows as a difference.
    Settings read(nullptr);
    ASSERT_EQ(read.Deserialize(&loaded), 1);
    EXPECT_EQ(Row::Comparable(read), expected);

    Settings content(nullptr);
    // The copy is compared with the same text as the file round trip, so a member left out of
    // SetContent fails here even if it is stored correctly.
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
    // A missing root stops the test, because the import below works on it. Text that xmllint
    // refuses is just noted, so the import still runs and may show what was lost.
    ASSERT_NE(saved.Root(), nullptr);
    Settings read(nullptr);
    ASSERT_EQ(Row::Import(read, saved.Root()), 1);
    // The expectation is a copy, so the filled settings stay as they were when the members without
    // an XML form are replaced.
    Settings expected(nullptr);
    ASSERT_EQ(expected.SetContent(&filled), 1);
    // This has to come after the import, as it takes over values from the settings that were read.
    // Called earlier, it would copy plain defaults.
    Row::WithoutXmlForm(expected, read);
    EXPECT_EQ(Row::Comparable(read), Row::Comparable(expected));
}

// The command table's own row for each of the class's command types writes
// filled settings as command XML and reads them back whole: a row that
// names another class's export or import (a copied row left unchanged)
// loses what the other class has no element for.
TYPED_TEST(OperationContract, TheCommandTableRowsOfTheClassRoundTrip)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    if (Row::CommandTypes.empty())
        GTEST_SKIP() << Row::Tag << ": no command type of its own";
    for (const uint32_t type : Row::CommandTypes) {
        // Adds the type to the message of any failure in this round, which tells the copy run from
        // the move run where a row has two types.
        SCOPED_TRACE(type);
        Settings filled(nullptr);
        Row::Fill(&filled);
        // Runs after Fill, because it overrides what the fill may have set: for the copy settings,
        // the move flag follows the type.
        Row::OfType(&filled, type);
        TRV_Command command(nullptr);
        command.SetName("Row");
        command.SetType(type);
        // The settings go in through the stored data of the command, the way the table's functions
        // find them, and not through a direct call of the class's own export.
        ASSERT_EQ(filled.Serialize(command.GetData()), 1);
        TRV_XmlExporter exporter(TRV_COMMAND_XML_VERSION);
        // The table's export writes the body, so the surrounding element is opened and closed
        // here. It also gives the parser the single root element it needs.
        exporter.AddStartElement(0, Row::Tag);
        ASSERT_EQ(TRV_ExportCommandSettings(&command, &exporter), 1);
        exporter.AddEndElement(0, Row::Tag);
        command_test::ParsedXml xml(command_test::Document(exporter));
        ASSERT_TRUE(xml.Parsed());
        TRV_Command imported(nullptr);
        // The type is set before the import, since the table row is chosen by it. The command
        // starts with no other data than what its constructor gives.
        imported.SetType(type);
        ASSERT_EQ(TRV_ImportCommandSettings(nullptr, &imported, xml.Root()), 1);
        Settings read(nullptr);
        ASSERT_EQ(read.Deserialize(imported.GetData()), 1);
        Settings expected(nullptr);
        ASSERT_EQ(expected.SetContent(&filled), 1);
        // The same exemptions apply as in the direct XML test, since the same body is written.
        // What else differs points to the table's row.
        Row::WithoutXmlForm(expected, read);
        EXPECT_EQ(Row::Comparable(read), Row::Comparable(expected));
    }
}

template <class... Rows>
std::set<uint32_t> RowCommandTypes(::testing::Types<Rows...>*)
{
    // The pointer is there to let the compiler deduce the list of rows; it is not read, so the
    // caller passes null. The fold inserts the types of one row after another: an empty array adds
    // nothing, and the copy row adds two.
    std::set<uint32_t> types;
    (types.insert(Rows::CommandTypes.begin(), Rows::CommandTypes.end()), ...);
    return types;
}

// The rows above stand for every command type the command table has a
// settings class for, walked at run time: a kind added to the table fails
// here until its settings class has a row of this suite (its fill, its XML
// element, its damages).
TEST(OperationContractRows, EveryCommandTypeWithSettingsHasARow)
{
    std::set<uint32_t> withSettings;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        // A group is left out because its data is its member commands, not a settings class that
        // could have a row.
        if (kind.Type == TRV_CMD_GROUP || !TRV_HasCommandSettings(kind.Type))
            continue;
        // A new object for each kind, so that the field count says whether this kind alone wrote
        // settings.
        TRV_ConfigObj data("CommandData", nullptr);
        // A type without settings of its own (the disk cleaner's scan)
        // writes none.
        if (TRV_MakeDefaultCommandData(nullptr, kind.Type, &data) && data.GetFieldCount())
            withSettings.insert(kind.Type);
    }
    // If the walk found nothing, and the rows named no types either, the two sets would be equal
    // and the test would pass without having checked anything.
    EXPECT_FALSE(withSettings.empty());
    // The equality works both ways: a kind with settings but no row fails, and so does a row that
    // names a type for which the table writes no settings.
    EXPECT_EQ(RowCommandTypes(static_cast<OperationRows*>(nullptr)), withSettings);
}

// A stored form with valid changed values and one damage fails to read,
// reports why, and leaves the filled settings as they were: nothing of the
// valid values is taken in.
TYPED_TEST(OperationContract, FailedReadsLeaveTheSettingsUnchanged)
{
    using Row = TypeParam;
    using Settings = typename Row::Settings;
    const std::vector<Damage> damages = Row::Damages();
    if (damages.empty())
        GTEST_SKIP() << Row::Tag << ": no damage fails the read";
    for (const Damage& damage : damages) {
        // The object is built anew for each damage. Damages added to one object would pile up, and
        // the first of them would fail each later read.
        TRV_ConfigObj object("CommandData", nullptr);
        Row::Changed(&object);
        damage.Apply(&object);
        Settings settings(nullptr);
        Row::Fill(&settings);
        // Taken from the same object before the read, so the comparison afterwards shows just what
        // the read itself has changed.
        const std::string before = Row::Comparable(settings);
        // Started right before the read, so the messages looked at below are those of the read and
        // not of filling the settings.
        ReportCapture capture;
        EXPECT_EQ(settings.Deserialize(&object), 0) << damage.Message;
        EXPECT_TRUE(capture.Contains(damage.Message)) << damage.Message;
        EXPECT_EQ(Row::Comparable(settings), before) << damage.Message;
        // Last comes what the text comparison cannot see, such as a password or the next rule id.
        // For rows without such members it does nothing.
        Row::ExpectKept(settings, damage.Message);
    }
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
        // A plain function pointer is enough, because the lambdas in the list capture nothing.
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
        // Points into filled, so the reset on the next line and the change after it act on the
        // settings that are exported. The reset is needed because Fill may have set a stream count
        // or a flag that would cause the options to be written anyway.
        TRV_ProcessOptions* options = filled.GetProcessOptions();
        *options = TRV_ProcessOptions();
        c.Change(options);
        SavedCommand saved(Row::Export(filled, Row::Tag), RootName(Row::Tag).c_str());
        ASSERT_NE(saved.Root(), nullptr) << c.Name;
        Settings read(nullptr);
        ASSERT_EQ(Row::Import(read, saved.Root()), 1) << c.Name;
        // A copy, so that taking over the reader's members does not alter the options that were
        // exported.
        TRV_ProcessOptions expected = *options;
        // With the full mask this is meant to leave the options as they are. For the organizing
        // rule it takes the members that a rule does not write from the settings that were read.
        TakeOutsideFields(&expected, *read.GetProcessOptions(), Row::ProcessFields);
        TRV_ConfigObj want("ProcessOptions", nullptr);
        TRV_ConfigObj got("ProcessOptions", nullptr);
        // The options are compared as text, so a failure prints both sides field by field.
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
    // The row's name, not its tag, because the organizing body and its rule share a tag and would
    // write over each other's files.
    const std::string name = RowNames::GetName<Row>(0);
    // The variable just has to exist: an empty value turns writing on as well.
    const bool write = getenv("HBK_WRITE_SETTINGS_FIXTURES") != nullptr;
    // The defaults are tried as well as the filled settings, since members may be written in a
    // different way, or not at all, while they hold their default.
    for (const bool filledCase : {false, true}) {
        Settings settings(nullptr);
        if (filledCase)
            Row::Fill(&settings);
        // For the compare row this gives the names cmp.defaults and cmp.filled, each with .qly for
        // the stored file and .xml for the command.
        const std::string base = std::string(HBK_TEST_DATA_DIR) + "/settings/" + name + (filledCase ? ".filled" : ".defaults");
        TRV_ConfigObj object("CommandData", nullptr);
        ASSERT_EQ(settings.Serialize(&object), 1);
        const std::string xml = Row::Export(settings, Row::Tag);
        uint32_t error = 0;
        // In this mode the files are replaced and nothing is compared, so such a run passes
        // whatever the classes write. Set the variable just when a changed format is intended, and
        // look at the difference in the files.
        if (write) {
            std::filesystem::create_directories(std::string(HBK_TEST_DATA_DIR) + "/settings");
            ASSERT_EQ(object.Save((base + ".qly").c_str(), "test-key", &error), 1);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement.
            std::ofstream(base + ".xml", std::ios::binary) << xml;
            continue;
        }
        TRV_ConfigObj old("CommandData", nullptr);
        ASSERT_EQ(old.Load((base + ".qly").c_str(), "test-key", &error), 1) << base;
        // What a fixed file can hold: neither a protected value nor (in the
        // defaults) the time of making.
        auto steady = [&](const std::string& text) {
            // Protected values are cut in both cases. The time is cut for the defaults alone:
            // filled settings hold fixed dates, and a change in these has to show.
            const std::string fixed = WithoutProtectedLines(text);
            return filledCase ? fixed : WithoutNow(fixed);
        };
        const std::string todayText = test_support::Text(&object);
        EXPECT_EQ(steady(todayText), steady(test_support::Text(&old))) << base;
        TempDir dir;
        const std::string today = dir / "today.qly";
        ASSERT_EQ(object.Save(today.c_str(), "test-key", &error), 1);
        // The files are compared byte by byte just if the text has nothing that varies between
        // runs, that is, if the cuts leave it as it is. For the others the comparison of the cut
        // texts above has to do.
        if (steady(todayText) == todayText) {
            EXPECT_EQ(ReadWhole(today), ReadWhole(base + ".qly")) << base;
        }
        // Compared without any cut, so the command XML may hold neither the time of making nor a
        // random value. That goes for the defaults too.
        EXPECT_EQ(xml, ReadWhole(base + ".xml")) << base;
        Settings read(nullptr);
        // Reads the old file, not the one saved above, so this checks that files users already
        // have still give equal settings, even where the bytes could not be compared.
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
        // Kinds without this flag cannot be saved as a command, so they have no command file to
        // test.
        if (!(kind.Flags & TRV_OP_COMMAND))
            continue;
        ++types;
        TRV_Command command(nullptr);
        command.SetName("Every kind");
        command.SetType(kind.Type);
        if (kind.Type == TRV_CMD_GROUP) {
            // A group's body is its member commands.
            TRV_CommandGroup group(nullptr);
            // One member is enough to give the group a body. The group writes itself into the data
            // of the command, in the place where other kinds have their settings.
            ASSERT_EQ(group.AddCommand("Member", TRV_CMD_ANALYZE, nullptr), 1);
            ASSERT_EQ(group.Serialize(command.GetData()), 1);
        } else {
            ASSERT_EQ(TRV_MakeDefaultCommandData(nullptr, kind.Type, command.GetData()), 1) << kind.Word;
        }
        // Not each kind takes input directories. For those that do not, both lists are compared as
        // they are.
        if (command.IsAcceptingInputs())
            command.AddInputDir("/srv/data");
        // The word of the kind names the file, so each kind has a file of its own in the
        // directory. On a failed load the content of that file is printed with the message.
        const std::string path = dir / (std::string(kind.Word) + ".xml");
        ASSERT_EQ(command.ExportXml(path.c_str(), 1556), 1) << kind.Word;
        TRV_Command read(nullptr);
        ASSERT_EQ(read.LoadXml(nullptr, path.c_str(), 1546), 1) << kind.Word << "\n" << ReadWhole(path);
        EXPECT_EQ(read.GetType(), kind.Type) << kind.Word;
        EXPECT_STREQ(read.GetName(), "Every kind") << kind.Word;
        EXPECT_EQ(test_support::Text(read.GetInputDirs()), test_support::Text(command.GetInputDirs())) << kind.Word;
        // A protected password is encrypted anew at each writing.
        EXPECT_EQ(WithoutNow(WithoutProtectedLines(test_support::Text(read.GetData()))),
                  WithoutNow(WithoutProtectedLines(test_support::Text(command.GetData()))))
            << kind.Word;
    }
    // Guards against a walk that finds few or no kinds and so passes without testing much. It is a
    // lower bound, so new kinds do not need a change here, while removing some may.
    EXPECT_GE(types, 22);
}

}  // namespace
