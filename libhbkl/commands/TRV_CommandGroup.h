// TRV_CommandGroup: the members of a command group (a saved command of type
// 21) - complete commands with their own settings and inputs, in run order,
// each listed under its id (unique within the group) and name. The group is
// not stored on its own: it is rebuilt from the group command's
// "CommandData" (Deserialize) or its XML element (ImportXml) for one edit,
// export, run or check, changed, serialised back by its caller and
// destroyed with its members, which it owns. One thread at a time.
//
// Stored form: one child object per member in run order, named by the
// member's name, holding the whole member command (TRV_Command::Serialize).
// XML form: the members' own command elements inside the group's element.
#pragma once

#include <cstdint>

#include "commands/TRV_Command.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_CommandGroup : public TRV_List<TRV_Command*> {
public:
    // An empty group; every member and settings object is built for the
    // user configuration (not owned, may be null).
    explicit TRV_CommandGroup(TRV_HbkConfigUser* userConfig);
    TRV_CommandGroup(const TRV_CommandGroup&) = delete;
    TRV_CommandGroup& operator=(const TRV_CommandGroup&) = delete;
    ~TRV_CommandGroup() override;

    // Delete every member; NextCommandId becomes 0. 1.
    int ClearAll();
    int DeleteAllCommands() { return ClearAll(); }

    // The stored form. Deserialize rebuilds the members from the object's
    // children (each a whole command); NextCommandId ends above every id
    // read. A failure leaves the members read before it.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    // Every member's command XML in run order; 0 at the first that fails.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Rebuilds the members from the child elements of the group's element,
    // each read into a fresh command. The group's own "shortcut" element
    // (read with the group's frame) and an "inputs" element are skipped; any
    // other element must be a member command of a type a group can hold.
    int ImportXml(const TRV_ConfigObj* parameters, TRV_XmlElement* groupElement);

    // A new member with the default settings of the type (0-9, 18, 19),
    // named name and given the next id; it goes to *command when given.
    int AddCommand(const char* name, uint32_t type, TRV_Command** command);
    // A new member read from a command file (TRV_Command::Load).
    int ImportCommand(const TRV_ConfigObj* parameters, const char* path);
    int RenameCommand(const char* name, const char* newName);
    // A copy of a member, shortcut included, under a new name and id.
    int CopyCommand(const char* name, const char* newName);
    int DeleteCommand(const char* name);
    int DeleteCommand(uint32_t id);
    // Write one member as a native command file or as command XML.
    int ExportCommandQly(const char* name, const char* path) const;
    int ExportCommandXml(const char* name, const char* path) const;

    // Exact, case-sensitive look-ups; the first match wins.
    int IsCommandExists(const char* name) const;
    int GetCommand(uint32_t id, TRV_Command** command) const;
    int GetCommand(const char* name, TRV_Command** command) const;

    // The inputs mode all members share; 0 for an empty group or when the
    // members differ.
    uint32_t GetInputsMode() const;
    // 1 when every member is a search, classification, disk space analysis
    // or duplicates command (an empty group too).
    int IsAnalysisCommandGroup() const;
    // 1 when a member has a network input.
    int ProcessesNetworkLocations() const;
    // 0 for the types that cannot run inside a group's task (change
    // monitoring, integrity monitoring, real-time sync), else 1.
    static int CheckCommandTypeSupported(uint32_t type);

    uint32_t GetNextCommandId() const { return m_NextCommandId; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    // Appends a member under its id and names its node; the member is owned
    // from then on, also when only the naming fails.
    int AppendMember(TRV_Command* command, const char* caller);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_NextCommandId;
};
