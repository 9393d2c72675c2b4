// Test helpers shared by the tests of classes that read and write XML and
// configuration objects: a document parsed through the real parser, the
// lines an exporter wrote, and a configuration object as text (so that a
// failed comparison shows what differs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_Field.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace test_support {

// A parsed document; Root() is its top-level element (null when the text
// did not parse). Duplicate elements are allowed, as every reader of ours
// allows them; enableBlindDQ as the parser takes it.
class ParsedXml {
public:
    explicit ParsedXml(const std::string& text, int enableBlindDQ = 0)
    {
        TRV_XmlParser parser(1, enableBlindDQ);
        m_Parsed = parser.LoadXmlText(text.c_str(), &m_File) == 1;
    }
    bool Parsed() const { return m_Parsed; }
    TRV_XmlFile* File() { return &m_File; }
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

// The lines written into an exporter after the document's declaration and
// comment.
inline std::vector<std::string> ExporterLines(TRV_XmlExporter& exporter)
{
    std::vector<std::string> lines;
    uint32_t index = 0;
    for (auto* node = exporter.GetStringList()->GetHead(); node; node = node->m_Next, ++index) {
        if (index >= 2)
            lines.push_back(node->m_Item ? node->m_Item : "");
    }
    return lines;
}

// The text form of a configuration object.
inline std::string Text(const TRV_Field* object)
{
    std::string text;
    TRV_AppendConfigText(text, object);
    return text;
}

}  // namespace test_support
