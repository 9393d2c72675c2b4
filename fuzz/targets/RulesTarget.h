// Fuzz target "rules": the rule readers. The first byte picks the form:
//   'X'  XML: a "rules" element is rule XML (command files), any other root
//        element a plug-in in XML form;
//   'P'  a plug-in (.qly body) as configuration object text;
//   else a rule list as configuration object text (command files, settings,
//        the objects clients send).
// What reads must describe, export and write itself without fault. Rules are
// never initialised or run here: a command rule would run its command.
#pragma once

#include <cstring>

#include "clsmodel/TRV_ClsModule.h"
#include "fuzz/targets/ConfigTextTarget.h"
#include "fuzz/targets/FuzzCheck.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlFile.h"
#include "xml/TRV_XmlParser.h"

namespace hbk_fuzz {

inline void ExerciseRuleList(const TRV_SearchRuleList& list)
{
    char description[4096];
    list.BuildDescription(description, sizeof(description));
    list.IsHashable();
    TRV_ConfigObj object("Rules", nullptr);
    list.Serialize(&object);
    TRV_XmlExporter exporter("fuzz");
    list.ExportXml(0, &exporter);
}

inline void ExerciseModule(TRV_ClsModule& module)
{
    TRV_ConfigObj object("Plugin", nullptr);
    module.Serialize(&object);
    TRV_XmlExporter exporter("fuzz");
    module.ExportXml(&exporter);
}

inline int FuzzRules(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char form = static_cast<char>(data[0]);
    std::string text = AsText(data + 1, size - 1);
    TRV_SearchRuleFactory factory(nullptr, 1);
    if (form == 'X') {
        TRV_XmlParser parser(1, 1);
        TRV_XmlFile file;
        if (!parser.LoadXmlText(text.c_str(), &file) || !file.GetHead() || !file.GetHead()->m_Item)
            return 0;
        TRV_XmlElement* root = file.GetHead()->m_Item;
        if (strcmp(root->GetName(), "RULES") == 0) {
            TRV_SearchRuleList list;
            if (list.ImportXml(root, &factory))
                ExerciseRuleList(list);
            return 0;
        }
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        if (module.Deserialize(root))
            ExerciseModule(module);
        return 0;
    }
    ConfigTextObject object;
    uint32_t position = 0;
    if (!object.DoDeserialize(text.c_str(), &position, nullptr))
        return 0;
    if (form == 'P') {
        TRV_ClsModule module(nullptr, nullptr, nullptr);
        if (module.Deserialize(&object))
            ExerciseModule(module);
        return 0;
    }
    TRV_SearchRuleList list;
    if (list.Deserialize(&object, &factory))
        ExerciseRuleList(list);
    return 0;
}

}  // namespace hbk_fuzz
