// TRV_SqlChartCategory: a file category (a class or group of one
// classification plug-in) that the user follows along a history chart, with
// its bytes and files per chart report once the analyzer has loaded them.
// Owned by its chart (TRV_SqlHistoryChart).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

class TRV_SqlChartCategory : public TRV_Object {
public:
    TRV_SqlChartCategory(const char* name, const char* pluginName, const char* groupName, const char* className)
    {
        TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
        TRV_StrnCpy(m_PluginName, pluginName ? pluginName : "", sizeof(m_PluginName));
        TRV_StrnCpy(m_GroupName, groupName ? groupName : "", sizeof(m_GroupName));
        TRV_StrnCpy(m_ClassName, className ? className : "", sizeof(m_ClassName));
        SetObjectValid(1);
    }
    TRV_SqlChartCategory(const TRV_SqlChartCategory&) = delete;
    TRV_SqlChartCategory& operator=(const TRV_SqlChartCategory&) = delete;
    ~TRV_SqlChartCategory() override = default;

    uint32_t GetCategoryId() const { return m_CategoryId; }
    void SetCategoryId(uint32_t id) { m_CategoryId = id; }
    const char* GetName() const { return m_Name; }
    const char* GetPluginName() const { return m_PluginName; }
    const char* GetGroupName() const { return m_GroupName; }
    const char* GetClassName() const { return m_ClassName; }
    TRV_List<uint64_t>* GetSpaceValues() { return &m_SpaceValues; }
    TRV_List<uint64_t>* GetFileValues() { return &m_FileValues; }
    // Loaded once both value lists hold entries.
    int IsLoaded() const { return m_SpaceValues.Count() && m_FileValues.Count() ? 1 : 0; }

private:
    uint32_t m_CategoryId = TRV_NO_ID;
    char m_Name[TRV_MAX_NAME] = {};
    char m_PluginName[TRV_MAX_NAME] = {};
    char m_GroupName[TRV_MAX_NAME] = {};
    char m_ClassName[TRV_MAX_NAME] = {};
    TRV_List<uint64_t> m_SpaceValues;
    TRV_List<uint64_t> m_FileValues;
};
