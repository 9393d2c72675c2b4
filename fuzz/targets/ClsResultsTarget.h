// Fuzz target "cls_results": the stored forms of classification result
// trees, read into a module that knows the classes "A", "B" and "C". An
// input whose first line starts with "O" is a configuration object's text
// (one group), any other the report's line form (the module's top-level
// groups). What reads must be walked, written back and deleted without fault.
#pragma once

#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "configobj/TRV_StringStor.h"
#include "fuzz/targets/ConfigTextTarget.h"
#include "fuzz/targets/FuzzCheck.h"

namespace hbk_fuzz {

inline int FuzzClsResults(const uint8_t* data, size_t size)
{
    TRV_ClsResultsModule module(nullptr);
    for (const char* name : {"A", "B", "C"}) {
        TRV_ClsResultsClass* cls = nullptr;
        HBK_FUZZ_CHECK(module.AddClass(name, &cls));
    }
    if (size > 0 && data[0] == 'O') {
        std::string text = AsText(data, size);
        ConfigTextObject object;
        uint32_t position = 0;
        if (!object.DoDeserialize(text.c_str(), &position, nullptr))
            return 0;
        TRV_ClsResultsGroup group(&module, nullptr);
        if (!group.Deserialize(&object))
            return 0;
        group.GetTotalClassCount();
        TRV_ConfigObj back("Group", nullptr);
        HBK_FUZZ_CHECK(group.Serialize(&back));
        return 0;
    }
    ScratchFile file(data, size);
    TRV_StringStor store;
    uint32_t error = 0;
    if (!file.IsWritten() || !store.Open(file.Path(), &error))
        return 0;
    if (!module.DeserializeGroupList(&store))
        return 0;
    for (auto* node = module.GetGroupList()->GetHead(); node; node = node->m_Next) {
        node->m_Item->GetTotalClassCount();
        TRV_ConfigObj back("Group", nullptr);
        HBK_FUZZ_CHECK(node->m_Item->Serialize(&back));
    }
    return 0;
}

}  // namespace hbk_fuzz
