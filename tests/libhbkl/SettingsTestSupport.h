// Test helpers for the settings classes: command XML written through the
// real exporter and read back through the real parser, and configuration
// objects compared as their text form.
#pragma once

#include <string>

#include "TRV_ConfigObj.h"
#include "TRV_ConfigText.h"
#include "TRV_XmlExporter.h"
#include "TRV_XmlFile.h"
#include "TRV_XmlParser.h"

namespace settings_test {

// A parsed document; Root() is its top-level element (null when the text
// did not parse).
class Xml {
public:
    explicit Xml(const std::string& text)
    {
        TRV_XmlParser parser(1, 0);
        m_Parsed = parser.LoadXmlText(text.c_str(), &m_File) == 1;
    }
    bool Parsed() const { return m_Parsed; }
    TRV_XmlElement* Root() { return m_File.GetHead() ? m_File.GetHead()->m_Item : nullptr; }

private:
    TRV_XmlFile m_File;
    bool m_Parsed = false;
};

// Every line the exporter holds, each followed by "\n".
inline std::string Document(TRV_XmlExporter& exporter)
{
    std::string text;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next) {
        text += node->m_Item;
        text += "\n";
    }
    return text;
}

// The lines after the declaration and the version comment.
inline std::string Body(TRV_XmlExporter& exporter)
{
    std::string text;
    uint32_t index = 0;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next, ++index) {
        if (index < 2)
            continue;
        text += node->m_Item;
        text += "\n";
    }
    return text;
}

// A settings body exported at level 1 inside "<size name='Test'>", as a
// saved command writes it; "<failed>" when export gives 0.
template <typename Settings>
std::string ExportCommand(const Settings& settings, const char* root = "size")
{
    TRV_XmlExporter exporter("16.8.24");
    exporter.AddStartElement(0, root, {{"name", "Test"}});
    exporter.AddString(0, "%s", "");
    if (!settings.ExportXml(&exporter))
        return "<failed>";
    exporter.AddString(0, "%s", "");
    exporter.AddEndElement(0, root);
    return Document(exporter);
}

// The text form of a configuration object, for comparisons that show what
// differs.
inline std::string Text(const TRV_Field* object)
{
    std::string text;
    TRV_AppendConfigText(text, object);
    return text;
}

}  // namespace settings_test
