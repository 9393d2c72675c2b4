// Test helpers shared by the tests of the operation settings classes: the
// stored form as text, the names of a configuration object's fields, rules
// from XML, and a command exported, checked by xmllint and read back
// through the real parser from a file.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "libhbkl/settings/SettingsTestSupport.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "support/TempDir.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace operation_test {

// The text form of the settings serialized into a fresh object.
template <typename Settings>
std::string Stored(const Settings& settings)
{
    TRV_ConfigObj object("CommandData", nullptr);
    if (!settings.Serialize(&object))
        return "<failed>";
    return settings_test::Text(&object);
}

// The names of the object's fields and children, in order.
inline std::vector<std::string> FieldNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.emplace_back(field->GetName());
    return names;
}

// Replaces the rules with those of a "<rules>" element.
inline void SetRules(TRV_SearchRuleList* rules, const char* xml)
{
    settings_test::Xml parsed(xml);
    ASSERT_TRUE(parsed.Parsed());
    TRV_SearchRuleFactory factory(nullptr, 1);
    rules->ClearAll();
    ASSERT_EQ(rules->ImportXml(parsed.Root(), &factory), 1);
}

// A command document saved to a file, validated by xmllint and parsed back
// with the product's parser; Root() is the command element (null when any
// step failed).
class SavedCommand {
public:
    SavedCommand(const std::string& document, const char* rootName)
    {
        std::string path = m_Dir.WriteFile("command.xml", document);
        m_WellFormed = std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
        TRV_XmlParser parser(1, 0);
        if (parser.LoadXmlFile(path.c_str(), &m_File) != 1 || !m_File.GetElement(rootName, &m_Root))
            m_Root = nullptr;
    }
    bool WellFormed() const { return m_WellFormed; }
    TRV_XmlElement* Root() const { return m_Root; }

private:
    TempDir m_Dir;
    TRV_XmlFile m_File;
    TRV_XmlElement* m_Root = nullptr;
    bool m_WellFormed = false;
};

}  // namespace operation_test
