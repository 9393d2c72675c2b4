// TRV_Command: a saved command whole - the summary record, the operation
// settings of its type (serialised in "CommandData", or the members of a
// command group) and its input directories and files. Built empty for a
// user configuration and filled from a command file, the command XML, a
// copy, or by a creator that serialises fresh settings into "CommandData".
// Owned by whoever made it (a caller's temporary, a command group for its
// members); copied only through Clone and SetContent. One thread at a time.
//
// Command file: a sealed configuration-object file whose root holds the
// twelve summary keys, then the children "CommandData", "InputDirs" and
// "InputFiles" (one field per path, named by the path, value empty).
//
// Command XML:
//   <analyze name='Weekly'>
//
//     <inputs mode='SAVED-LIST'>
//       <dir>/srv/data</dir>
//     </inputs>
//     <shortcut>Ctrl+W</shortcut>
//
//     ... the settings of the type, or the member commands of a group ...
//
//   </analyze>
// Types without inputs (sync, secure sync, group, compare, real-time sync)
// have no inputs element; modes 1 and 2 write "<inputs>USER-PARAMS</inputs>"
// or "<inputs>CURRENT-DIR</inputs>". Names and paths are escaped.
#pragma once

#include <cstdint>

#include "commands/TRV_CommandInfo.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"

class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Version text of exported command XML.
constexpr const char* TRV_COMMAND_XML_VERSION = "16.8.24";
// File modes of the callers of ExportXml and LoadXml (kept for the
// platform's file layer).
constexpr uint32_t TRV_COMMAND_XML_SAVE_FLAGS = 1556;
constexpr uint32_t TRV_COMMAND_XML_LOAD_FLAGS = 1546;
// Root names of command files: after the command (Save), the exported form,
// and the command list's own files.
constexpr const char* TRV_COMMAND_QLY_ROOT = "QlyCommand";
constexpr const char* TRV_COMMAND_ROOT = "Command";

class TRV_Command : public TRV_CommandInfo {
public:
    // An empty command: the summary defaults and three empty objects
    // "CommandData", "InputDirs", "InputFiles". The user configuration is
    // not owned (it may be null); every settings object built for the
    // command is built for it.
    explicit TRV_Command(TRV_HbkConfigUser* userConfig);
    TRV_Command(const TRV_Command&) = delete;
    TRV_Command& operator=(const TRV_Command&) = delete;
    ~TRV_Command() override;

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetData() { return &m_CommandData; }
    const TRV_ConfigObj* GetData() const { return &m_CommandData; }
    TRV_ConfigObj* GetInputDirs() { return &m_InputDirs; }
    const TRV_ConfigObj* GetInputDirs() const { return &m_InputDirs; }
    TRV_ConfigObj* GetInputFiles() { return &m_InputFiles; }
    const TRV_ConfigObj* GetInputFiles() const { return &m_InputFiles; }

    // ---- inputs
    // Appends the path unless an entry of exactly that text is there (1
    // then too); 0 for a null or empty path or when it cannot be added.
    int AddInputDir(const char* path);
    int AddInputFile(const char* path);
    // Replaces both input lists with the node names of the lists, in order
    // (a null list adds nothing; unnamed nodes are skipped). 1, or 0 when an
    // entry cannot be added.
    int SetInputs(const TRV_List<uint32_t>* directories, const TRV_List<uint32_t>* files);
    // Empties both lists (null ones are skipped) and appends one node per
    // input, named by the path, in stored order. 1, or 0 when a node cannot
    // be made.
    int GetInputs(TRV_List<uint32_t>* directories, TRV_List<uint32_t>* files) const;
    // 1 when an input directory or file is a network location (a
    // "//host/share" or "smb://" path or a path on a network mount).
    int ProcessesNetworkLocations() const;

    // ---- stored form
    // Clears the object, then the summary keys and copies of the three
    // children. 0 when a step fails.
    int Serialize(TRV_ConfigObj* object) const;
    // The summary, then the three children, which must all exist ("%s:
    // Error Loading Command Data" for a missing "CommandData"; a missing
    // input list gives 0 without a message). A name that IsValidCommandName
    // refuses gives 0 (CheckReadName). The run-time fields stay. On a
    // failure the summary may have been read already.
    int Deserialize(const TRV_ConfigObj* object);
    // Command files. Save writes a root named after the command ("Error
    // saving command - %s" when the file cannot be written); ExportQly a
    // root "QlyCommand"; LoadQly reads either. Files are written through a
    // temporary file renamed over the target, mode 0600.
    int Save(const char* path) const;
    int LoadQly(const char* path);
    int ExportQly(const char* path) const;
    // Loads a command file by its extension, in any letter case: "qly"
    // (LoadQly) or "xml" (LoadXml, the parameters giving the values of
    // inputs variables).
    int Load(const TRV_ConfigObj* parameters, const char* path);

    // ---- copies
    // Becomes a copy of the other command through a temporary object
    // "Command"; the own user configuration stays. 0 (reported by the
    // step) when the copy fails.
    int SetContent(const TRV_Command* other);
    // A new command for the same user configuration, a copy of this one;
    // null when it cannot be made.
    TRV_Command* Clone() const;
    // A new summary record with this command's stored summary fields (the
    // run-time fields at their defaults); null when it cannot be made.
    TRV_CommandInfo* CreateCommandInfo() const;

    // ---- command XML
    // Writes the command at level 0 (settings at level 1). 1, or 0 when a
    // part cannot be written, the name is one the readers refuse
    // (CheckReadName) or the type has no settings here ("Unsupported
    // command type"); the exporter keeps the lines written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Writes the command into a new document and saves it (through a
    // temporary file); the file is not written when the export fails.
    int ExportXml(const char* path, uint32_t fileFlags) const;
    // Reads the frame: type (the element's name), name (required, checked
    // as by Deserialize), inputs and shortcut.
    // memberFlag 0: the element is a parsed document whose first child is
    // the command; memberFlag 1: the element is the command's own (a group
    // member). The command's element goes to *commandElement when given. An
    // inputs variable ("<inputs>$name</inputs>") names a parameter whose
    // value is the path of an XML file holding the inputs element.
    int ImportXml(const TRV_ConfigObj* parameters, TRV_XmlElement* element, int memberFlag,
                  TRV_XmlElement** commandElement);
    // Reads the list form of the inputs element into InputsMode and the two
    // input lists (emptied first).
    int ImportXmlInputs(const TRV_XmlElement* element);
    // Reads the body of the command's element into CommandData (emptied
    // first) through the settings of Type.
    int LoadXml(const TRV_ConfigObj* parameters, TRV_XmlElement* element);
    // Parses the file and imports frame and body.
    int LoadXml(const TRV_ConfigObj* parameters, const char* path, uint32_t fileFlags);

    // 1 for a name a command can take: not empty, shorter than 260 bytes,
    // without control characters.
    static int IsValidCommandName(const char* name);

private:
    // The check both readers (Deserialize, ImportXml) apply to the name
    // read, and the XML export to the name it writes: IsValidCommandName, since a command is kept, found and exported
    // by its name and a nameless export is refused on import. 1, or 0 with
    // "<caller>: Command name is missing" or "<caller>: Invalid command name
    // - <name>".
    int CheckReadName(const char* caller) const;
    int SaveRoot(const char* rootName, const char* path) const;
    int ReadInputsElement(const TRV_ConfigObj* parameters, TRV_XmlElement* inputs);

    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj m_CommandData;
    TRV_ConfigObj m_InputDirs;
    TRV_ConfigObj m_InputFiles;
};
