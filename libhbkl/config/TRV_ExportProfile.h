// TRV_ExportProfile: a named set of options for exporting disk space
// analysis data from the GUI client: directory level, size unit, decimals,
// unit names, sort order and the report labels that take part. The profile
// list (TRV_ExportProfiles) owns its profiles; a profile owns its labels.
// Copied only through SetContent. Used by one thread at a time.
//
// Stored form: "ProfileId", "ProfileName", "Level", "Units", "Precision",
// "ShowUnits", "SortMode", "SortColumn", "SortField", then a child "Labels".
#pragma once

#include <cstdint>

#include "config/TRV_ExportLabels.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

class TRV_ExportProfile : public TRV_Object {
public:
    TRV_ExportProfile();
    TRV_ExportProfile(const TRV_ExportProfile&) = delete;
    TRV_ExportProfile& operator=(const TRV_ExportProfile&) = delete;
    ~TRV_ExportProfile() override;

    uint32_t GetProfileId() const { return m_ProfileId; }
    void SetProfileId(uint32_t profileId) { m_ProfileId = profileId; }
    const char* GetProfileName() const { return m_ProfileName; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetProfileName(const char* profileName);
    uint32_t GetLevel() const { return m_Level; }
    void SetLevel(uint32_t level) { m_Level = level; }
    uint32_t GetUnits() const { return m_Units; }
    void SetUnits(uint32_t units) { m_Units = units; }
    uint32_t GetPrecision() const { return m_Precision; }
    void SetPrecision(uint32_t precision) { m_Precision = precision; }
    int32_t GetShowUnits() const { return m_ShowUnits; }
    void SetShowUnits(int32_t showUnits) { m_ShowUnits = showUnits; }
    uint32_t GetSortMode() const { return m_SortMode; }
    void SetSortMode(uint32_t sortMode) { m_SortMode = sortMode; }
    uint32_t GetSortColumn() const { return m_SortColumn; }
    void SetSortColumn(uint32_t sortColumn) { m_SortColumn = sortColumn; }
    const char* GetSortField() const { return m_SortField; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetSortField(const char* sortField);
    TRV_ExportLabels* GetLabels() { return &m_Labels; }
    const TRV_ExportLabels* GetLabels() const { return &m_Labels; }

    // Writes the nine keys and the child "Labels"; the labels' result (0 for
    // a null object).
    int Serialize(TRV_ConfigObj* object) const;
    // Reads each key that is present; with a child "Labels" the labels are
    // rebuilt from it, without one they stay. 0 for a null object or when the
    // labels cannot be read.
    int Deserialize(const TRV_ConfigObj* object);
    // Copies another profile through a temporary object "Profile".
    int SetContent(const TRV_ExportProfile* other);

private:
    uint32_t m_ProfileId;
    char m_ProfileName[TRV_MAX_NAME];
    uint32_t m_Level;
    uint32_t m_Units;
    uint32_t m_Precision;
    int32_t m_ShowUnits;
    uint32_t m_SortMode;
    uint32_t m_SortColumn;
    char m_SortField[TRV_MAX_NAME];
    TRV_ExportLabels m_Labels;
};
