#include "commands/TRV_Command.h"

#include <cinttypes>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "commands/TRV_CommandSettings.h"
#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace {

constexpr uint32_t kInputsModes[] = {TRV_INPUTS_SAVED_LIST, TRV_INPUTS_USER_PARAMS, TRV_INPUTS_CURRENT_DIR,
                                     TRV_INPUTS_FD_LIST};

// The type of a keyword (already lower-cased); 0 when none.
int FindXmlType(const char* keyword, uint32_t* type)
{
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        if ((kind.Flags & TRV_OP_COMMAND) && strcmp(kind.Word, keyword) == 0) {
            *type = kind.Type;
            return 1;
        }
    }
    return 0;
}

int FindInputsMode(const std::string& name, uint32_t* mode)
{
    for (uint32_t candidate : kInputsModes) {
        if (name == TRV_CommandInfo::GetInputsModeName(candidate)) {
            *mode = candidate;
            return 1;
        }
    }
    return 0;
}

std::string Trimmed(const char* text)
{
    std::string value = text ? text : "";
    size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

int AddPathField(TRV_ConfigObj* list, const char* path)
{
    if (!path || !*path)
        return 0;
    if (list->GetFieldByName(path, nullptr))
        return 1;
    return list->AddField(path, "", 0);
}

int FillList(TRV_ConfigObj* target, const TRV_List<uint32_t>* source)
{
    if (!source)
        return 1;
    for (const TRV_ListItem<uint32_t>* node = source->GetHead(); node; node = node->m_Next) {
        if (node->m_Name && *node->m_Name && !target->AddField(node->m_Name, "", 0))
            return 0;
    }
    return 1;
}

int ReadList(const TRV_ConfigObj* source, TRV_List<uint32_t>* target)
{
    if (!target)
        return 1;
    target->Clear();
    for (const TRV_Field* field = source->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (field->GetName() && !target->AddItemToTail(0, field->GetName()))
            return 0;
    }
    return 1;
}

int IsNetworkList(const TRV_ConfigObj* list)
{
    for (const TRV_Field* field = list->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (field->GetName() && TRV_IsNetworkPath(field->GetName()))
            return 1;
    }
    return 0;
}

}  // namespace

TRV_Command::TRV_Command(TRV_HbkConfigUser* userConfig)
    : m_UserConfig(userConfig),
      m_CommandData("CommandData", nullptr),
      m_InputDirs("InputDirs", nullptr),
      m_InputFiles("InputFiles", nullptr)
{
    SetObjectValid(m_CommandData.IsObjectValid() && m_InputDirs.IsObjectValid() && m_InputFiles.IsObjectValid() ? 1
                                                                                                                 : 0);
}

TRV_Command::~TRV_Command() = default;

int TRV_Command::IsValidCommandName(const char* name)
{
    if (!name || !*name || strlen(name) >= TRV_MAX_NAME)
        return 0;
    for (const char* c = name; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f)
            return 0;
    }
    return 1;
}

int TRV_Command::CheckReadName(const char* caller) const
{
    const char* name = GetName();
    if (IsValidCommandName(name))
        return 1;
    if (!*name)
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Command name is missing", caller);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid command name - %s", caller, name);
    return 0;
}

// ---- inputs

int TRV_Command::AddInputDir(const char* path)
{
    return AddPathField(&m_InputDirs, path);
}

int TRV_Command::AddInputFile(const char* path)
{
    return AddPathField(&m_InputFiles, path);
}

int TRV_Command::SetInputs(const TRV_List<uint32_t>* directories, const TRV_List<uint32_t>* files)
{
    m_InputDirs.Clear();
    m_InputFiles.Clear();
    return FillList(&m_InputDirs, directories) && FillList(&m_InputFiles, files) ? 1 : 0;
}

int TRV_Command::GetInputs(TRV_List<uint32_t>* directories, TRV_List<uint32_t>* files) const
{
    return ReadList(&m_InputDirs, directories) && ReadList(&m_InputFiles, files) ? 1 : 0;
}

int TRV_Command::ProcessesNetworkLocations() const
{
    return IsNetworkList(&m_InputDirs) || IsNetworkList(&m_InputFiles) ? 1 : 0;
}

// ---- stored form

int TRV_Command::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    object->Clear();
    if (!TRV_CommandInfo::Serialize(object))
        return 0;
    for (const TRV_ConfigObj* part : {&m_CommandData, &m_InputDirs, &m_InputFiles}) {
        TRV_ConfigObj* child = object->AddConfigObj(part->GetName());
        if (!child || !child->SetContent(part))
            return 0;
    }
    return 1;
}

int TRV_Command::Deserialize(const TRV_ConfigObj* object)
{
    if (!TRV_CommandInfo::Deserialize(object) || !CheckReadName("TRV_Command::Deserialize"))
        return 0;
    TRV_ConfigObj* data = object->GetConfigObj("CommandData");
    if (!data) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Error Loading Command Data", GetName());
        return 0;
    }
    TRV_ConfigObj* dirs = object->GetConfigObj("InputDirs");
    TRV_ConfigObj* files = object->GetConfigObj("InputFiles");
    if (!m_CommandData.SetContent(data) || !dirs || !files)
        return 0;
    return m_InputDirs.SetContent(dirs) && m_InputFiles.SetContent(files) ? 1 : 0;
}

int TRV_Command::SaveRoot(const char* rootName, const char* path) const
{
    TRV_ConfigObj root(rootName, nullptr);
    if (!root.IsObjectValid() || !Serialize(&root))
        return 0;
    uint32_t error = 0;
    return root.Save(path, nullptr, &error);
}

int TRV_Command::Save(const char* path) const
{
    TRV_ConfigObj root(GetName(), nullptr);
    if (!root.IsObjectValid() || !Serialize(&root))
        return 0;
    uint32_t error = 0;
    if (!root.Save(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error saving command - %s", path ? path : "");
        return 0;
    }
    return 1;
}

int TRV_Command::ExportQly(const char* path) const
{
    return SaveRoot(TRV_COMMAND_QLY_ROOT, path);
}

int TRV_Command::LoadQly(const char* path)
{
    TRV_ConfigObj root(TRV_COMMAND_ROOT, nullptr);
    uint32_t error = 0;
    if (!root.IsObjectValid() || !root.Load(path, nullptr, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::LoadQly: Cannot load command - %s", path ? path : "");
        return 0;
    }
    return Deserialize(&root);
}

int TRV_Command::Load(const TRV_ConfigObj* parameters, const char* path)
{
    const char* extension = path ? TRV_GetExtension(path) : nullptr;
    if (!extension || !*extension) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::Load: Invalid Harbrook Command file - %s", path ? path : "");
        return 0;
    }
    char upper[TRV_MAX_NAME];
    TRV_StrCopyToUpper(extension, upper, sizeof(upper));
    if (strcmp(upper, "QLY") == 0)
        return LoadQly(path);
    if (strcmp(upper, "XML") == 0)
        return LoadXml(parameters, path, TRV_COMMAND_XML_LOAD_FLAGS);
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::Load: Unsupported Harbrook command format - %s", upper);
    return 0;
}

// ---- copies

int TRV_Command::SetContent(const TRV_Command* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj object(TRV_COMMAND_ROOT, nullptr);
    return object.IsObjectValid() && other->Serialize(&object) && Deserialize(&object) ? 1 : 0;
}

TRV_Command* TRV_Command::Clone() const
{
    std::unique_ptr<TRV_Command> copy(new (std::nothrow) TRV_Command(m_UserConfig));
    if (!copy || !copy->IsObjectValid() || !copy->SetContent(this))
        return nullptr;
    return copy.release();
}

TRV_CommandInfo* TRV_Command::CreateCommandInfo() const
{
    std::unique_ptr<TRV_CommandInfo> info(new (std::nothrow) TRV_CommandInfo());
    if (!info || !info->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::CreateCommandInfo: Cannot create command info object");
        return nullptr;
    }
    TRV_ConfigObj object("CmdInfo", nullptr);
    if (!object.IsObjectValid() || !TRV_CommandInfo::Serialize(&object) || !info->Deserialize(&object))
        return nullptr;
    return info.release();
}

// ---- command XML

int TRV_Command::ExportXml(TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // A name the readers refuse is not written.
    if (!CheckReadName("TRV_Command::ExportXml"))
        return 0;
    const char* keyword = GetTypeName();
    if (!exporter->AddStartElement(0, keyword, {{"name", GetName()}}))
        return 0;
    if (IsAcceptingInputs()) {
        if (!exporter->AddString(0, "%s", ""))
            return 0;
        uint32_t mode = GetInputsMode();
        int written = mode == TRV_INPUTS_SAVED_LIST || mode == TRV_INPUTS_FD_LIST
                          ? exporter->AddCommandInputs(1, GetInputsModeName(), &m_InputDirs, &m_InputFiles)
                          : exporter->AddElement(1, "inputs", GetInputsModeName());
        if (!written)
            return 0;
    }
    if (*GetShortcut() && !exporter->AddElement(1, "shortcut", GetShortcut()))
        return 0;
    if (!exporter->AddString(0, "%s", ""))
        return 0;
    if (!TRV_HasCommandSettings(GetType())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ExportXml: Unsupported command type - %" PRId32,
                   static_cast<int32_t>(GetType()));
        return 0;
    }
    if (!TRV_ExportCommandSettings(this, exporter))
        return 0;
    return exporter->AddString(0, "%s", "") && exporter->AddEndElement(0, keyword) ? 1 : 0;
}

int TRV_Command::ExportXml(const char* path, uint32_t fileFlags) const
{
    TRV_XmlExporter exporter(TRV_COMMAND_XML_VERSION);
    uint32_t error = 0;
    return ExportXml(&exporter) && exporter.SaveFile(path, fileFlags, &error) ? 1 : 0;
}

int TRV_Command::ImportXml(const TRV_ConfigObj* parameters, TRV_XmlElement* element, int memberFlag,
                           TRV_XmlElement** commandElement)
{
    SetName("");
    if (!element)
        return 0;
    TRV_XmlElement* command = element;
    if (!memberFlag) {
        TRV_ListItem<TRV_XmlElement*>* first = element->GetHead();
        if (!first || !first->m_Item) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Invalid command XML file.");
            return 0;
        }
        command = first->m_Item;
    }
    if (!*command->GetName()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Command name is missing.");
        return 0;
    }
    char keyword[TRV_MAX_NAME];
    TRV_StrCopyToLower(command->GetName(), keyword, sizeof(keyword));
    uint32_t type = 0;
    if (!FindXmlType(keyword, &type)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Unsupported command type - %s", command->GetName());
        return 0;
    }
    SetType(type);

    const char* name = command->GetProperties()->GetField("NAME");
    if (name)
        SetName(name);
    if (!CheckReadName("TRV_Command::ImportXml"))
        return 0;

    if (IsAcceptingInputs()) {
        TRV_XmlElement* inputs = nullptr;
        if (!command->GetElement("INPUTS", &inputs)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Command inputs section is missing.");
            return 0;
        }
        if (!ReadInputsElement(parameters, inputs))
            return 0;
    }

    TRV_XmlElement* shortcut = nullptr;
    SetShortcut(command->GetElement("SHORTCUT", &shortcut) ? shortcut->GetValue() : "");

    if (commandElement)
        *commandElement = command;
    return 1;
}

int TRV_Command::ReadInputsElement(const TRV_ConfigObj* parameters, TRV_XmlElement* inputs)
{
    TRV_XmlFile variableFile;
    if (*inputs->GetValue() == '$' && !inputs->Count()) {
        const char* text = inputs->GetValue();
        char path[TRV_MAX_PATH] = {};
        if (!parameters || !parameters->GetField(text + 1, path, sizeof(path)) || !*path) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Invalid inputs variable name - %s", text);
            return 0;
        }
        TRV_XmlParser parser(1, 1);
        if (!parser.LoadXmlFile(path, &variableFile)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Cannot load inputs XML file - %s", path);
            return 0;
        }
        TRV_ListItem<TRV_XmlElement*>* root = variableFile.GetHead();
        if (!root || !root->m_Item || strcmp(root->m_Item->GetName(), "INPUTS") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Cannot access INPUTS element in XML file - %s",
                       path);
            return 0;
        }
        inputs = root->m_Item;
    }
    // The list form: entries, or the mode attribute alone (an empty saved
    // list is written that way).
    if (inputs->Count() || inputs->GetProperties()->IsFieldExists("MODE"))
        return ImportXmlInputs(inputs);
    std::string text = Trimmed(inputs->GetValue());
    uint32_t mode = 0;
    if (!FindInputsMode(text, &mode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Invalid inputs mode - %s", text.c_str());
        return 0;
    }
    SetInputsMode(mode);
    return 1;
}

int TRV_Command::ImportXmlInputs(const TRV_XmlElement* element)
{
    m_InputDirs.Clear();
    m_InputFiles.Clear();
    if (!element)
        return 0;
    uint32_t mode = TRV_INPUTS_SAVED_LIST;
    const char* modeName = element->GetProperties()->GetField("MODE");
    if (modeName && !FindInputsMode(Trimmed(modeName), &mode)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::ImportXml: Invalid inputs mode - %s", modeName);
        return 0;
    }
    SetInputsMode(mode);
    for (const TRV_ListItem<TRV_XmlElement*>* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        int isDir = strcmp(child->GetName(), "DIR") == 0;
        if (!isDir && strcmp(child->GetName(), "FILE") != 0) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid input type - %s", child->GetName());
            return 0;
        }
        if (!*child->GetValue()) {
            TRV_REPORT(TRV_LEVEL_ERROR, isDir ? "Input directory name is missing" : "Input file name is missing");
            return 0;
        }
        char path[TRV_MAX_PATH];
        if (!TRV_NormalizePath(child->GetValue(), path, sizeof(path), isDir ? 1 : 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Invalid input path - %s", child->GetValue());
            return 0;
        }
        if (!(isDir ? AddInputDir(path) : AddInputFile(path)))
            return 0;
    }
    return 1;
}

int TRV_Command::LoadXml(const TRV_ConfigObj* parameters, TRV_XmlElement* element)
{
    m_CommandData.Clear();
    if (!TRV_HasCommandSettings(GetType())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::LoadXml:: Unsupported command type - %" PRIu32, GetType());
        return 0;
    }
    return TRV_ImportCommandSettings(parameters, this, element);
}

int TRV_Command::LoadXml(const TRV_ConfigObj* parameters, const char* path, uint32_t fileFlags)
{
    TRV_XmlParser parser(1, 1);
    parser.SetFileFlags(fileFlags);
    TRV_XmlFile file;
    if (!path || !parser.LoadXmlFile(path, &file)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_Command::LoadXml: Cannot load XML command file - %s", path ? path : "");
        return 0;
    }
    TRV_XmlElement* element = nullptr;
    return ImportXml(parameters, &file, 0, &element) && LoadXml(parameters, element) ? 1 : 0;
}
