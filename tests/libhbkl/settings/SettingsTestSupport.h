// Test helpers for the settings classes: command XML written through the
// real exporter and read back through the real parser, and configuration
// objects compared as their text form.
#pragma once

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "support/XmlTestSupport.h"
#include "xml/TRV_XmlExporter.h"

namespace settings_test {

using Xml = test_support::ParsedXml;
using test_support::Document;
using test_support::Text;

// The lines after the declaration and the version comment, each followed
// by "\n".
inline std::string Body(TRV_XmlExporter& exporter)
{
    std::string text;
    for (const std::string& line : test_support::ExporterLines(exporter))
        text += line + "\n";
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

}  // namespace settings_test
