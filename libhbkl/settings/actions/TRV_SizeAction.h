// TRV_SizeAction: one size action of a disk space analysis - a condition on
// the analysed directories (for example each input directory holding more
// than 1000 MB of data) and the action to run when it holds. The size
// action list (TRV_SizeActionList) owns its actions; the engine evaluates
// them after the analysis. One thread at a time; copied member by member.
//
// Stored form: the rows of its settings table in the .cpp file. Command
// XML, one element per action:
//   <action>
//     <for mode='EID' op='GT' value='1000' units='MBYTES'></for>
//     <do mode='EMAIL-HTML'>admin@example.org</do>
//   </action>
// where the text of "for" is the condition directory and the text of "do"
// the action value.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Condition modes: each input directory, each directory under the
// condition directory, the condition directory itself.
constexpr uint32_t TRV_SIZE_COND_EACH_INPUT = 0;
constexpr uint32_t TRV_SIZE_COND_EACH_UNDER = 1;
constexpr uint32_t TRV_SIZE_COND_DIRECTORY = 2;

// Condition types.
constexpr uint32_t TRV_SIZE_COND_MORE = 0;
constexpr uint32_t TRV_SIZE_COND_LESS = 1;
constexpr uint32_t TRV_SIZE_COND_EXACTLY = 2;

// Condition units: a number of files, an amount of data, free disk space,
// free disk space in percent. A numbering of their own: a size rule counts
// its units (TRV_SIZE_UNITS_*) from bytes.
constexpr uint32_t TRV_SIZE_COND_UNITS_FILES = 0;
constexpr uint32_t TRV_SIZE_COND_UNITS_MBYTES = 1;
constexpr uint32_t TRV_SIZE_COND_UNITS_GBYTES = 2;
constexpr uint32_t TRV_SIZE_COND_UNITS_TBYTES = 3;
constexpr uint32_t TRV_SIZE_COND_UNITS_MSPACE = 4;
constexpr uint32_t TRV_SIZE_COND_UNITS_GSPACE = 5;
constexpr uint32_t TRV_SIZE_COND_UNITS_TSPACE = 6;
constexpr uint32_t TRV_SIZE_COND_UNITS_PSPACE = 7;

// Action types.
constexpr uint32_t TRV_SIZE_ACTION_EMAIL_HTML = 0;
constexpr uint32_t TRV_SIZE_ACTION_EMAIL_TEXT = 1;
constexpr uint32_t TRV_SIZE_ACTION_USER_CMD = 2;
constexpr uint32_t TRV_SIZE_ACTION_CUSTOM_CMD = 3;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_HTML = 4;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_TEXT = 5;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_CSV = 6;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_XML = 7;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_PDF = 8;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_QRP = 9;   // named, never run
constexpr uint32_t TRV_SIZE_ACTION_REPORT_SQL = 10;  // named, never run
constexpr uint32_t TRV_SIZE_ACTION_SEND_PDF = 11;
constexpr uint32_t TRV_SIZE_ACTION_SEND_XML = 12;
constexpr uint32_t TRV_SIZE_ACTION_SEND_HTML = 13;
constexpr uint32_t TRV_SIZE_ACTION_SEND_XLS = 14;
constexpr uint32_t TRV_SIZE_ACTION_SEND_TEXT = 15;
constexpr uint32_t TRV_SIZE_ACTION_SEND_CSV = 16;
constexpr uint32_t TRV_SIZE_ACTION_REPORT_XLS = 17;

class TRV_SizeAction : public TRV_Object {
public:
    // Id all bits set; each input directory with more than 1000 MB of data;
    // send an HTML notification; empty directory and value.
    TRV_SizeAction();
    TRV_SizeAction(const TRV_SizeAction& other) = default;
    TRV_SizeAction& operator=(const TRV_SizeAction& other) = default;
    ~TRV_SizeAction() override;

    // Clears the object, then writes the eight keys. 0 for a null object or
    // when a key cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (texts cut to 4095 bytes). A mode, type, unit
    // or action type outside the tables fails with a report and leaves the
    // action unchanged. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Reads an "ACTION" element. "FOR" and "DO" are required, and so are
    // their keyword attributes; the text of "FOR" becomes the condition
    // directory (normalised), the text of "DO" the action value. On any
    // failure (reported) the action is unchanged.
    int ImportXml(const TRV_XmlElement* element);
    // Writes the element at the level; 0 with a report when the action does
    // not validate (its keywords could not be read back).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // Scope, comparison, value, units and action text, e.g. "For Each Input
    // Directory - With More Than - 1000 MB Of Data - Send HTML
    // Notification". 0 with a report for a value outside the tables; 0 when
    // the text was cut to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // 1 when every mode, type and unit is one of the tables (action types 9
    // and 10 are not: nothing runs them); otherwise 0, reported with the
    // caller's name ("TRV_SizeAction::Validate" when null).
    int Validate(const char* caller = nullptr) const;

    // Keywords; "INV" for a value outside the tables.
    const char* GetCondModeName() const { return GetCondModeName(m_CondMode); }
    const char* GetCondTypeName() const { return GetCondTypeName(m_CondType); }
    const char* GetUnitsName() const { return GetUnitsName(m_CondUnits); }
    const char* GetActionTypeName() const { return GetActionTypeName(m_ActionType); }
    static const char* GetCondModeName(uint32_t condMode);
    static const char* GetCondTypeName(uint32_t condType);
    static const char* GetUnitsName(uint32_t condUnits);
    static const char* GetActionTypeName(uint32_t actionType);

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t actionId) { m_ActionId = actionId; }
    uint32_t GetCondMode() const { return m_CondMode; }
    void SetCondMode(uint32_t condMode) { m_CondMode = condMode; }
    const char* GetCondDir() const { return m_CondDir; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetCondDir(const char* condDir);
    uint32_t GetCondType() const { return m_CondType; }
    void SetCondType(uint32_t condType) { m_CondType = condType; }
    uint32_t GetCondValue() const { return m_CondValue; }
    void SetCondValue(uint32_t condValue) { m_CondValue = condValue; }
    uint32_t GetCondUnits() const { return m_CondUnits; }
    void SetCondUnits(uint32_t condUnits) { m_CondUnits = condUnits; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    const char* GetActionValue() const { return m_ActionValue; }
    // Copies at most 4095 bytes (null: the empty text); 0 when cut.
    int SetActionValue(const char* actionValue);

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    uint32_t m_ActionId;
    uint32_t m_CondMode;
    char m_CondDir[TRV_MAX_PATH];
    uint32_t m_CondType;
    uint32_t m_CondValue;
    uint32_t m_CondUnits;
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
};
