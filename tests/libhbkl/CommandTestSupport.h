// Test helpers of the saved-command tests: commands with real default
// settings, command XML written through the real exporter and read back
// through the real parser, configuration objects compared as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TRV_Command.h"
#include "TRV_CommandSettings.h"
#include "TRV_ConfigObj.h"
#include "TRV_XmlExporter.h"
#include "support/XmlTestSupport.h"

namespace command_test {

// A command of the type with its default settings (a type without
// settings here keeps an empty "CommandData").
inline void MakeCommand(TRV_Command* command, const char* name, uint32_t type)
{
    command->SetName(name);
    command->SetType(type);
    TRV_MakeDefaultCommandData(command->GetUserConfig(), type, command->GetData());
}

using test_support::Document;
using test_support::Text;

// The command's XML document; "<failed>" when the export gives 0.
inline std::string ExportText(const TRV_Command& command)
{
    TRV_XmlExporter exporter(TRV_COMMAND_XML_VERSION);
    if (!command.ExportXml(&exporter))
        return "<failed>";
    return Document(exporter);
}

// A document parsed as the command reader parses files.
class ParsedXml : public test_support::ParsedXml {
public:
    explicit ParsedXml(const std::string& text) : test_support::ParsedXml(text, 1) {}
};

// Imports frame and body of a command document; 1 only when both succeed.
inline int ImportText(TRV_Command* command, const std::string& text, const TRV_ConfigObj* parameters = nullptr)
{
    ParsedXml xml(text);
    if (!xml.Parsed())
        return 0;
    TRV_XmlElement* element = nullptr;
    if (!command->ImportXml(parameters, xml.File(), 0, &element))
        return 0;
    return command->LoadXml(parameters, element);
}

// The field names of an object, in order.
inline std::vector<std::string> FieldNames(const TRV_ConfigObj* object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName() ? field->GetName() : "");
    return names;
}

}  // namespace command_test
