// Test helpers of the saved-command tests: commands with real default
// settings, command XML written through the real exporter and read back
// through the real parser, configuration objects compared as text.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandSettings.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "settings/TRV_DestPassword.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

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

// The text form of serialised settings with each protected destination
// password shown as its clear text: protecting draws a fresh nonce each
// time, so equal settings store different texts.
inline std::string SettingsText(const TRV_Field* object)
{
    std::string text = Text(object);
    const std::string key = "\nF1 DestPassword=";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
        const size_t start = at + key.size();
        const size_t end = text.find('\n', start);
        char clear[TRV_MAX_NAME] = {};
        const std::string stored = text.substr(start, end - start);
        if (TRV_ReadDestPassword(stored.c_str(), clear, sizeof(clear), "SettingsText"))
            text.replace(start, end - start, std::string("(clear) ") + clear);
    }
    return text;
}

// New attribute settings take the time they were made as their dates (and
// a command read back without them takes its own): the text with such a
// date's value masked.
inline std::string WithoutNow(const std::string& text)
{
    static const std::regex now("Date=[0-9]{4}(:[0-9]{2}){5}");
    return std::regex_replace(text, now, "Date=<now>");
}

// The command's XML document; "<failed>" when the export gives 0.
inline std::string ExportText(const TRV_Command& command)
{
    TRV_XmlExporter exporter(TRV_COMMAND_XML_VERSION);
    if (!command.ExportXml(&exporter))
        return "<failed>";
    return Document(exporter);
}

// A document parsed as the command reader parses files (blindDQ 1: a value
// in double quotes is taken without them), or strictly (blindDQ 0).
class ParsedXml : public test_support::ParsedXml {
public:
    explicit ParsedXml(const std::string& text, int blindDQ = 1) : test_support::ParsedXml(text, blindDQ) {}
};

// Imports frame and body of a command document; 1 only when both succeed.
inline int ImportText(TRV_Command* command, const std::string& text, const TRV_ConfigObj* parameters = nullptr,
                      int blindDQ = 1)
{
    ParsedXml xml(text, blindDQ);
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
