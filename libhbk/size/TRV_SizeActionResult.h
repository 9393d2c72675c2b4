// TRV_SizeActionResult: one triggered size action of a disk space analysis -
// which directory met which condition and which action is due. The size
// report owns its results (its action-result list) and stores them in its
// report file and tables; the action evaluation creates them and the action
// controller runs them. One thread at a time; copied member by member.
//
// Text form, two lines: "%lu %lu %lu %lu %lu %s" (status, condition type,
// condition value, condition units, action type, action value - the value
// runs to the end of the line), then the directory.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_SizeAction;
class TRV_StringStor;

// Status of a result.
constexpr uint32_t TRV_SIZE_RESULT_EXECUTED = 0;
constexpr uint32_t TRV_SIZE_RESULT_PENDING = 1;

class TRV_SizeActionResult : public TRV_Object {
public:
    // Status 1 (pending), every other field zero or empty.
    TRV_SizeActionResult();
    TRV_SizeActionResult(const TRV_SizeActionResult& other) = default;
    TRV_SizeActionResult& operator=(const TRV_SizeActionResult& other) = default;
    ~TRV_SizeActionResult() override;

    // Copies the action type, action value, condition type, condition value
    // and condition units of a size action. 0 for a null action.
    int SetActionData(const TRV_SizeAction* action);

    // The preview text: the action's description, " Directory - %s", the
    // comparison, " - %lu " and the units. 0 with a report for an action
    // type, condition type or unit outside the tables.
    int BuildDescription(char* buffer, uint32_t length) const;
    // The subject and title text: the prefix directly followed by the
    // directory, the comparison, " - %lu " and the units.
    int BuildResultDescription(const char* prefix, char* buffer, uint32_t length) const;

    int Serialize(TRV_StringStor* store) const;
    // 0 when a line or one of the five numbers is missing.
    int Deserialize(TRV_StringStor* store);

    // Description of an action type; null outside the table.
    static const char* GetActionDescription(uint32_t actionType);

    uint32_t GetResultId() const { return m_ResultId; }
    void SetResultId(uint32_t id) { m_ResultId = id; }
    uint32_t GetCondType() const { return m_CondType; }
    void SetCondType(uint32_t type) { m_CondType = type; }
    uint32_t GetCondValue() const { return m_CondValue; }
    void SetCondValue(uint32_t value) { m_CondValue = value; }
    uint32_t GetCondUnits() const { return m_CondUnits; }
    void SetCondUnits(uint32_t units) { m_CondUnits = units; }
    uint32_t GetProcessStatus() const { return m_ProcessStatus; }
    void SetProcessStatus(uint32_t status) { m_ProcessStatus = status; }
    const char* GetDirectory() const { return m_Directory; }
    // Copies the text (null: empty); 0 when it did not fit.
    int SetDirectory(const char* directory);
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t type) { m_ActionType = type; }
    const char* GetActionValue() const { return m_ActionValue; }
    int SetActionValue(const char* value);

private:
    // " - With More Than" ... followed by " - %lu " and the units; 0 for a
    // condition type or unit outside the tables.
    int AppendCondition(char* buffer, uint32_t length) const;

    uint32_t m_ResultId;
    uint32_t m_CondType;
    uint32_t m_CondValue;
    uint32_t m_CondUnits;
    uint32_t m_ProcessStatus;
    char m_Directory[TRV_MAX_PATH];
    uint32_t m_ActionType;
    char m_ActionValue[TRV_MAX_PATH];
};
