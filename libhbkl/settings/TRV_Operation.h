// TRV_Operation: what the settings of every operation share - the inputs
// and how they are chosen, the file-matching rules, the excluded
// directories, the process options and the saved command the settings
// belong to. Every per-operation settings class derives from it and follows
// its pattern: construction defaults, Serialize/Deserialize into a
// configuration object, ImportXml/ExportXml of the command XML, SetContent
// through a temporary configuration object. Settings objects belong to
// whoever made them (a saved command, an engine's own copy, a dialog); an
// engine copies its caller's settings with SetContent before its threads
// start and only reads them while it runs. No locks.
//
// Input paths are kept as given and compared byte for byte: file names are
// case-sensitive here.
//
// Stored form (the base part of every settings object): the rows of its
// settings table in the .cpp file, with the children "ProcessOptions",
// "ExcludeDirs" (one field per excluded directory, named by its path, empty
// value) and "Rules" (holding the rule list's own form). The inputs are not
// stored: a saved command keeps them itself.
//
// Command XML (common elements of the settings bodies): "process" (the
// process options), "rules" (the rule list), "exclude" (the excluded
// directories, see TRV_XmlExporter::AddExcludeDirs).
#pragma once

#include <cstdint>

#include "commands/TRV_CommandInfo.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;
struct tagTRV_XML_ENUM;

// Input kinds (the item of an input list entry).
constexpr uint32_t TRV_INPUT_DIRECTORY = 0;
constexpr uint32_t TRV_INPUT_FILE = 1;

// The inputs modes (TRV_INPUTS_*) are those of the saved command.


class TRV_Operation : public TRV_Object {
public:
    // No inputs (mode 0), no rules, no excluded directories, the platform's
    // process options, no saved command (id all bits set, empty name). The
    // user configuration (may be null) is not owned; it builds the rule
    // factories.
    explicit TRV_Operation(TRV_HbkConfigUser* userConfig);
    // Copies every member; the copy owns its own lists.
    TRV_Operation(const TRV_Operation& other);
    TRV_Operation& operator=(const TRV_Operation& other);
    ~TRV_Operation() override;

    // Adds "CommandId", "CommandName", "InputsMode" and the children
    // "ProcessOptions", "ExcludeDirs" and "Rules". 0 for a null object or
    // when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (absent ones keep their members); the excluded
    // directories become those of a child "ExcludeDirs" (none without it);
    // "ProcessOptions" and "Rules" are read when present (without "Rules"
    // the rules stay). On a failure (reported) the settings are unchanged.
    // 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads the common elements "EXCLUDE", "RULES" and "PROCESS" of a
    // command body; absent ones give no excluded directories, no rules and
    // the default process options. On a failure (reported) the settings are
    // unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the process options at level 1, then, each after an empty
    // line, the rules and the excluded directories when there are any.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "Operation".
    int SetContent(const TRV_Operation* other);

    // Copy command id, command name and inputs mode from a saved command
    // (TRV_Command or its TRV_CommandInfo: GetId, GetName, GetInputsMode and
    // their setters), or back to it. 0 for a null command.
    template <typename Command>
    int SyncFrom(const Command* command)
    {
        if (!command)
            return 0;
        SetCommandId(command->GetId());
        SetCommandName(command->GetName());
        SetInputsMode(command->GetInputsMode());
        return 1;
    }
    template <typename Command>
    int SyncTo(Command* command) const
    {
        if (!command)
            return 0;
        command->SetId(m_CommandId);
        command->SetName(m_CommandName);
        command->SetInputsMode(m_InputsMode);
        return 1;
    }

    // ---- inputs: one entry per input, named by its path, the item its
    // kind (TRV_INPUT_DIRECTORY or TRV_INPUT_FILE)
    // Replaces the inputs by the names of the directory list (kind 0) and,
    // when given, of the file list (kind 1). 0 for a missing directory list
    // or when an entry cannot be made (the inputs are then empty).
    int SetInputs(const TRV_List<uint32_t>* directories, const TRV_List<uint32_t>* files);
    // Replaces the inputs by the list's names, each with its kind.
    int SetInputs(const TRV_List<uint32_t>* inputs);
    // Appends each name of the list with its kind unless an input of exactly
    // that name is there.
    int AddInputs(const TRV_List<uint32_t>* inputs);
    // Empties the caller's list and fills it with copies of the inputs.
    int GetInputs(TRV_List<uint32_t>* inputs) const;
    TRV_List<uint32_t>* GetInputs() { return &m_Inputs; }
    const TRV_List<uint32_t>* GetInputs() const { return &m_Inputs; }
    // Empties the target and fills it with copies of the source's names and
    // kinds; the settings are not touched.
    static int CopyInputs(const TRV_List<uint32_t>* source, TRV_List<uint32_t>* target);

    // One line naming the inputs, separated by ";"; when the next path would
    // reach the length (less 30 for room, when the buffer holds at least 30
    // bytes), " + %lu Dir%s" and " + %lu File%s" count those left out.
    int BuildInputDescription(char* buffer, uint32_t length) const;
    // The SHA-1 of the input paths in list order, as 40 hexadecimal digits;
    // each path is hashed with its terminator, so the split between paths
    // counts. 0 when the buffer holds less than TRV_INPUT_SIGNATURE_SIZE.
    int BuildInputSignature(char* buffer, uint32_t length) const;
    // The host of the network inputs ("//host/share/..." paths or paths on a
    // network mount): the local host name when there is none, the host when
    // there is one, "%s (+%lu)" with the first and the number of the others
    // when there are more.
    int GetInputsHostName(char* buffer, uint32_t length) const;
    // The id of one report across servers and databases: the SHA-1, as 40
    // hexadecimal digits, of "KRV_%lu_%I64u_%s_%s_%lu_%s_%s" with the report
    // type, report time, host name, user name, command id, command name and
    // input signature. 0 when the buffer holds less than
    // TRV_INPUT_SIGNATURE_SIZE.
    int BuildGlobalReportId(uint64_t reportTime, uint32_t reportType, const char* hostName, const char* userName,
                            const char* inputSignature, char* buffer, uint32_t length) const;

    // Reports "<owner>::ImportXml: Invalid element - <element>" (the settings
    // class reading a command body, the element it could not read); 0.
    static int InvalidElement(const char* owner, const char* element);
    // The children "ProcessOptions" and "Rules" of a stored form, as every
    // settings class with process options or rules writes and reads them: a
    // missing child on reading leaves the member as it is; rules are read
    // with a rule factory of the user configuration.
    static int WriteProcessChild(const TRV_ProcessOptions& options, TRV_ConfigObj* object);
    static int ReadProcessChild(TRV_ProcessOptions* options, TRV_ConfigObj* object);
    static int WriteRulesChild(const TRV_SearchRuleList& rules, TRV_ConfigObj* object);
    static int ReadRulesChild(TRV_SearchRuleList* rules, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* object);

    // 1 for the format codes a saved or e-mailed report file can have (the
    // format rows with TRV_RF_SETTING).
    static int IsReportFormat(uint32_t format);
    // The signatures that prove files equal (the duplicate search and the
    // integrity monitor offer them) with their keywords, in the order the
    // XML import tries them; ended by a null name.
    static const tagTRV_XML_ENUM* GetFileSignatures();
    static int IsFileSignature(uint32_t signatureType);
    // A required directory element of a command body: missing, an error
    // report of the message and 0; present, its text into the buffer (an
    // empty one, no directory chosen yet as new settings write it, reads
    // back as no directory: the run refuses it); 0 (InvalidElement) when it
    // does not fit.
    // 1 when the command body has the element (possibly empty: no value
    // chosen yet, as new settings write it; the run refuses such settings,
    // not their file); else an error report of the message and 0.
    static int HasRequiredElement(const TRV_XmlElement* element, const char* name, const char* missing);
    static int ReadRequiredDirectory(const char* owner, const TRV_XmlElement* element, const char* name,
                                     const char* missing, char* buffer, uint32_t capacity);

    // 1 for the inputs modes whose inputs come when the command runs (1 and 2).
    int UsesExternalInputs() const { return UsesExternalInputs(m_InputsMode); }
    static int UsesExternalInputs(uint32_t inputsMode);

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_SearchRuleList* GetSearchRules() { return &m_Rules; }
    const TRV_SearchRuleList* GetSearchRules() const { return &m_Rules; }
    uint32_t GetRuleCount() const { return m_Rules.GetRuleCount(); }
    TRV_ProcessOptions* GetProcessOptions() { return &m_ProcessOptions; }
    const TRV_ProcessOptions* GetProcessOptions() const { return &m_ProcessOptions; }
    TRV_ConfigObj* GetExcludeDirs() { return &m_ExcludeDirs; }
    const TRV_ConfigObj* GetExcludeDirs() const { return &m_ExcludeDirs; }
    uint32_t GetInputsMode() const { return m_InputsMode; }
    void SetInputsMode(uint32_t inputsMode) { m_InputsMode = inputsMode; }
    uint32_t GetCommandId() const { return m_CommandId; }
    void SetCommandId(uint32_t commandId) { m_CommandId = commandId; }
    const char* GetCommandName() const { return m_CommandName; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetCommandName(const char* commandName);

protected:
    // The steps the settings classes build their own forms from. Reads
    // change members as they go: the public operations put things back on
    // a failure.
    int ReadBase(TRV_ConfigObj* object);
    // "EXCLUDE", "RULES", "PROCESS", in that order.
    int ReadBaseXml(TRV_XmlElement* element);
    int ExportProcessXml(TRV_XmlExporter* exporter) const;
    // Each preceded by an empty line; nothing when there are no rules or no
    // excluded directories.
    int ExportRulesXml(TRV_XmlExporter* exporter) const;
    int ExportExcludeXml(TRV_XmlExporter* exporter) const;
    // An empty line at level 0.
    static int AddEmptyLine(TRV_XmlExporter* exporter);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    void DeleteInputs();
    int AppendInput(const char* path, uint32_t kind);

    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchRuleList m_Rules;
    TRV_ProcessOptions m_ProcessOptions;
    TRV_ConfigObj m_ExcludeDirs;
    TRV_List<uint32_t> m_Inputs;
    uint32_t m_InputsMode;
    uint32_t m_CommandId;
    char m_CommandName[TRV_MAX_NAME];
};
