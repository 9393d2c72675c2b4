/*
 * Keeps the ordered members of a command group and turns them to and from stored objects and XML.
 * The list holds plain pointers to commands the group owns, so a new member stays in a unique_ptr
 * until AppendMember has listed it and is released only then. New ids come from m_NextCommandId,
 * which moves on only once a member is listed. Commands read from XML or a file pass through a
 * temporary: AddCommand makes a member with default settings, then SetContent fills it from the
 * temporary. A name lives both in the list node, where look-ups search, and in the command, so
 * both must change together.
 */
#include "commands/TRV_CommandGroup.h"

#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>

#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// The types a member can be created with (default settings of the type).
bool IsMemberType(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_GROUP_MEMBER) == 1;
}

// Folds a failed allocation and a command that came up invalid into one empty pointer, so callers
// need a single null test.
std::unique_ptr<TRV_Command> NewCommand(TRV_HbkConfigUser* userConfig)
{
    std::unique_ptr<TRV_Command> command(new (std::nothrow) TRV_Command(userConfig));
    if (command && !command->IsObjectValid())
        command.reset();
    return command;
}

}  // namespace

TRV_CommandGroup::TRV_CommandGroup(TRV_HbkConfigUser* userConfig) : m_UserConfig(userConfig), m_NextCommandId(0)
{
}

TRV_CommandGroup::~TRV_CommandGroup()
{
    // The list items are raw pointers, so the members have to be deleted here, before the base
    // class takes the list down.
    ClearAll();
}

int TRV_CommandGroup::ClearAll()
{
    // Only the member is deleted inside the loop. The node must outlive it because m_Next is read
    // afterwards; the emptied nodes go with Clear.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextCommandId = 0;
    return 1;
}

// Three results, because ownership depends on them: 1 is listed and named, 0 is listed without its
// name, -1 is not listed. On -1 the caller still owns the command; on 0 or 1 it must release its
// pointer, or the member would be deleted twice.
int TRV_CommandGroup::AppendMember(TRV_Command* command, const char* caller)
{
    Node* node = nullptr;
    // Added without a name on purpose: naming is a separate step, so its failure can be told from
    // a failed add.
    if (!AddItemToTail(command, static_cast<const char*>(nullptr), &node)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::%s: cannot add command to the list", caller);
        return -1;
    }
    node->m_Id = command->GetId();
    // An empty name is no error: the node then stays unnamed and the result is 1.
    if (*command->GetName() && !node->SetName(command->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::%s: cannot set command item name", caller);
        return 0;
    }
    return 1;
}

// ---- stored form

int TRV_CommandGroup::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    // Old fields go first, so the object ends up with the members alone. After a failure it holds
    // just the children added before it.
    object->Clear();
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_Command* member = node->m_Item;
        auto* child = new (std::nothrow) TRV_ConfigObj(member->GetName(), object);
        if (!child || !child->IsObjectValid()) {
            delete child;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::Serialize: Cannot create command config object");
            return 0;
        }
        // The child belongs to this function until AddField succeeds; up to then each failure path
        // must delete it.
        if (!member->Serialize(child) || !object->AddField(child)) {
            delete child;
            return 0;
        }
    }
    return 1;
}

int TRV_CommandGroup::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        // Plain values among the fields are skipped; only child objects are members.
        if (!field->IsConfigObj())
            continue;
        std::unique_ptr<TRV_Command> member = NewCommand(m_UserConfig);
        if (!member) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::Deserialize: Cannot create command object");
            return 0;
        }
        if (!member->Deserialize(static_cast<const TRV_ConfigObj*>(field)))
            return 0;
        // Read before the append, while the unique_ptr still owns the member.
        uint32_t id = member->GetId();
        int appended = AppendMember(member.get(), "Deserialize");
        if (appended < 0)
            return 0;
        member.release();
        // Stored ids may come in any order, so the counter follows the highest one: ids 0, 5, 2
        // move it to 1, then 6, and leave it at 6. TRV_NO_ID is left out, as it marks a member
        // without an id. This runs before the naming result is tested because an unnamed member is
        // in the list too and its id is taken.
        if (m_NextCommandId <= id && id != TRV_NO_ID)
            m_NextCommandId = id + 1;
        if (!appended)
            return 0;
    }
    return 1;
}

// ---- command XML

int TRV_CommandGroup::ExportXml(TRV_XmlExporter* exporter) const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->ExportXml(exporter))
            return 0;
    }
    return 1;
}

int TRV_CommandGroup::ImportXml(const TRV_ConfigObj* parameters, TRV_XmlElement* groupElement)
{
    ClearAll();
    if (!groupElement)
        return 0;
    for (TRV_ListItem<TRV_XmlElement*>* node = groupElement->GetHead(); node; node = node->m_Next) {
        TRV_XmlElement* child = node->m_Item;
        // The group's frame: its key sequence is read with the group command
        // itself, and a group takes no inputs.
        if (strcmp(child->GetName(), "SHORTCUT") == 0 || strcmp(child->GetName(), "INPUTS") == 0)
            continue;
        // Each member starts from an empty command: nothing of the member
        // read before it (inputs above all) may carry over.
        std::unique_ptr<TRV_Command> temporary = NewCommand(m_UserConfig);
        if (!temporary)
            return 0;
        TRV_XmlElement* element = nullptr;
        TRV_Command* member = nullptr;
        // The order matters: ImportXml fills the command's frame and hands back the element that
        // LoadXml reads next, and only then are the name and type known that AddCommand needs.
        // AddCommand also refuses a second member of the same name, so duplicate names in the XML
        // end the import.
        if (!temporary->ImportXml(parameters, child, 1, &element) || !temporary->LoadXml(parameters, element) ||
            !AddCommand(temporary->GetName(), temporary->GetType(), &member))
            return 0;
        // The temporary takes the id the group has just given out, so the content copied from it
        // cannot bring in a different one.
        temporary->SetId(member->GetId());
        if (!member->SetContent(temporary.get())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ImportXml: cannot copy command object - %s",
                       temporary->GetName());
            return 0;
        }
    }
    return 1;
}

// ---- members

int TRV_CommandGroup::AddCommand(const char* name, uint32_t type, TRV_Command** command)
{
    // A null name counts as not existing and falls through to the validity test, which is why only
    // the later report guards against null.
    if (IsCommandExists(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::AddCommand: duplicate command name - %s", name);
        return 0;
    }
    if (!TRV_Command::IsValidCommandName(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::AddCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> member = NewCommand(m_UserConfig);
    if (!member) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::AddCommand: cannot create command object");
        return 0;
    }
    member->SetName(name);
    member->SetType(type);
    // The id is only borrowed here. The counter moves after the append, so a refused type or a
    // failed append uses up no id.
    member->SetId(m_NextCommandId);
    // The type is tested first, so default settings are built only for types a group can create.
    // On failure the unique_ptr deletes the unlisted member.
    if (!IsMemberType(type) || !TRV_MakeDefaultCommandData(m_UserConfig, type, member->GetData())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::AddCommand: invalid command type - %" PRIu32, type);
        return 0;
    }
    int appended = AppendMember(member.get(), "AddCommand");
    if (appended < 0)
        return 0;
    TRV_Command* added = member.release();
    // Counted as soon as the member is listed, even when naming it failed; otherwise the next
    // member would get the same id. In that case *command is not set.
    ++m_NextCommandId;
    if (!appended)
        return 0;
    if (command)
        *command = added;
    return 1;
}

int TRV_CommandGroup::ImportCommand(const TRV_ConfigObj* parameters, const char* path)
{
    std::unique_ptr<TRV_Command> temporary = NewCommand(m_UserConfig);
    if (!temporary || !temporary->Load(parameters, path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ImportCommand: Cannot load command file - %s",
                   path ? path : "");
        return 0;
    }
    // Refuses excluded types early, before anything is added. AddCommand still applies its own,
    // separate test for types a member can be created with.
    if (!CheckCommandTypeSupported(temporary->GetType()))
        return 0;
    if (IsCommandExists(temporary->GetName())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ImportCommand: Duplicate command name - %s",
                   temporary->GetName());
        return 0;
    }
    TRV_Command* member = nullptr;
    if (!AddCommand(temporary->GetName(), temporary->GetType(), &member))
        return 0;
    temporary->SetId(member->GetId());
    if (!member->SetContent(temporary.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ImportCommand: Cannot copy command - %s",
                   temporary->GetName());
        return 0;
    }
    return 1;
}

int TRV_CommandGroup::RenameCommand(const char* name, const char* newName)
{
    Node* node = GetListItem(name);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::RenameCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    // The member's own name counts as taken, so renaming "A" to "A" returns 0. As look-ups are
    // case-sensitive, "a" to "A" passes this test.
    if (IsCommandExists(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::RenameCommand: new command name already exists - %s", newName);
        return 0;
    }
    // The node's name is set first because that step can fail; the command's own name follows only
    // after it succeeded, which keeps the two equal.
    if (!TRV_Command::IsValidCommandName(newName) || !node->SetName(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::RenameCommand: cannot set new command name - %s",
                   newName ? newName : "");
        return 0;
    }
    node->m_Item->SetName(newName);
    return 1;
}

int TRV_CommandGroup::CopyCommand(const char* name, const char* newName)
{
    TRV_Command* member = nullptr;
    if (!GetCommand(name, &member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::CopyCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    if (IsCommandExists(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::CopyCommand: new command name already exists - %s", newName);
        return 0;
    }
    if (!TRV_Command::IsValidCommandName(newName)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::CopyCommand: invalid new command name - %s",
                   newName ? newName : "");
        return 0;
    }
    std::unique_ptr<TRV_Command> copy(member->Clone());
    if (!copy) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::CopyCommand: cannot copy command object");
        return 0;
    }
    // The clone carries the source's name and id, so both are replaced before AppendMember copies
    // them into the node.
    copy->SetName(newName);
    copy->SetId(m_NextCommandId);
    int appended = AppendMember(copy.get(), "CopyCommand");
    if (appended < 0)
        return 0;
    copy.release();
    ++m_NextCommandId;
    // A 0 here means the copy is in the list but its node has no name; its id is used up all the
    // same.
    return appended;
}

int TRV_CommandGroup::DeleteCommand(const char* name)
{
    Node* node = GetListItem(name);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::DeleteCommand: invalid command name - %s", name ? name : "");
        return 0;
    }
    // The pointer is taken out first because the node is gone after DeleteListItem. The counter is
    // not lowered: with ids 0, 1, 2, deleting 2 makes the next new member 3. Once the group is
    // stored and read back, the counter restarts above the highest id left, here at 2.
    TRV_Command* member = node->m_Item;
    DeleteListItem(node);
    delete member;
    return 1;
}

int TRV_CommandGroup::DeleteCommand(uint32_t id)
{
    Node* node = GetListItem(id);
    if (!node) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::DeleteCommand: invalid command id - %" PRIu32, id);
        return 0;
    }
    TRV_Command* member = node->m_Item;
    DeleteListItem(node);
    delete member;
    return 1;
}

int TRV_CommandGroup::ExportCommandQly(const char* name, const char* path) const
{
    TRV_Command* member = nullptr;
    if (!GetCommand(name, &member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ExportCommandQly: invalid command name - %s", name ? name : "");
        return 0;
    }
    if (!member->ExportQly(path)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ExportCommandQly: cannot export command to - %s",
                   path ? path : "");
        return 0;
    }
    return 1;
}

int TRV_CommandGroup::ExportCommandXml(const char* name, const char* path) const
{
    TRV_Command* member = nullptr;
    if (!GetCommand(name, &member)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ExportCommandXml: invalid command name - %s", name ? name : "");
        return 0;
    }
    if (!member->ExportXml(path, TRV_COMMAND_XML_SAVE_FLAGS)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_CommandGroup::ExportCommandXml: cannot export command to - %s",
                   path ? path : "");
        return 0;
    }
    return 1;
}

// ---- look-ups

int TRV_CommandGroup::IsCommandExists(const char* name) const
{
    // Accepts null, so callers can pass a name on before they have validated it.
    return name && GetListItem(name) ? 1 : 0;
}

int TRV_CommandGroup::GetCommand(uint32_t id, TRV_Command** command) const
{
    return GetItem(id, command);
}

int TRV_CommandGroup::GetCommand(const char* name, TRV_Command** command) const
{
    return name ? GetItem(name, command) : 0;
}

uint32_t TRV_CommandGroup::GetInputsMode() const
{
    const Node* node = GetHead();
    if (!node)
        return TRV_INPUTS_SAVED_LIST;
    // The first member sets the mode the others are compared with, and one difference ends the
    // search. A mixed group therefore answers just as one whose members all use the saved list.
    uint32_t mode = node->m_Item->GetInputsMode();
    for (node = node->m_Next; node; node = node->m_Next) {
        if (node->m_Item->GetInputsMode() != mode)
            return TRV_INPUTS_SAVED_LIST;
    }
    return mode;
}

int TRV_CommandGroup::IsAnalysisCommandGroup() const
{
    // One member of another kind decides the answer. A caller that needs at least one member has
    // to test for an empty group itself.
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->IsAnalysisCommand())
            return 0;
    }
    return 1;
}

int TRV_CommandGroup::ProcessesNetworkLocations() const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->ProcessesNetworkLocations())
            return 1;
    }
    return 0;
}

int TRV_CommandGroup::CheckCommandTypeSupported(uint32_t type)
{
    // Looks at the exclusion flag alone. A 1 does not promise that AddCommand takes the type,
    // since that depends on TRV_OP_GROUP_MEMBER.
    return TRV_OperationHas(type, TRV_OP_NOT_IN_GROUP) ? 0 : 1;
}
