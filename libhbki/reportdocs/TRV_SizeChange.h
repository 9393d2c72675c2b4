// TRV_SizeChange: one difference between two disk space reports of the same
// inputs (an earlier "first" and a later "second" one) - a changed total, a
// directory whose space or file count changed, a file whose size changed, or
// a directory or file found in only one of the two - and its three texts
// (description, change amount, percent) and icons. The owning change list
// (TRV_SizeChangeList) creates, numbers and deletes changes; one thread uses
// a change at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_SizeChangeReport;

// Change types.
constexpr uint32_t TRV_SIZE_CHANGE_TOTAL_SPACE = 0;
constexpr uint32_t TRV_SIZE_CHANGE_TOTAL_FILES = 1;
constexpr uint32_t TRV_SIZE_CHANGE_DIR_SPACE = 2;
constexpr uint32_t TRV_SIZE_CHANGE_DIR_FILES = 3;
constexpr uint32_t TRV_SIZE_CHANGE_FILE_SIZE = 4;
constexpr uint32_t TRV_SIZE_CHANGE_NEW_DIR = 5;
constexpr uint32_t TRV_SIZE_CHANGE_NEW_FILE = 6;
constexpr uint32_t TRV_SIZE_CHANGE_DELETED_DIR = 7;
constexpr uint32_t TRV_SIZE_CHANGE_DELETED_FILE = 8;

// The id of a change no list has numbered yet.
constexpr uint32_t TRV_SIZE_CHANGE_NO_ID = 0xFFFFFFFF;

// Capacity of the buffers the text builders are given: a description holds
// a whole path, which is never cut.
constexpr uint32_t TRV_SIZE_CHANGE_TEXT = TRV_MAX_PATH + 64;

// The three texts of a change as every document shows them.
struct tagTRV_SIZE_CHANGE_TEXTS {
    std::string Description;
    std::string Change;
    std::string Percent;
};

class TRV_SizeChange : public TRV_Object {
public:
    TRV_SizeChange();
    TRV_SizeChange(const TRV_SizeChange& other);
    TRV_SizeChange& operator=(const TRV_SizeChange& other);
    ~TRV_SizeChange() override;

    uint32_t GetChangeId() const { return m_ChangeId; }
    void SetChangeId(uint32_t id) { m_ChangeId = id; }
    uint32_t GetChangeType() const { return m_ChangeType; }
    void SetChangeType(uint32_t type) { m_ChangeType = type; }
    uint64_t GetValue1() const { return m_Value1; }
    void SetValue1(uint64_t value) { m_Value1 = value; }
    uint64_t GetValue2() const { return m_Value2; }
    void SetValue2(uint64_t value) { m_Value2 = value; }
    double GetChangePercent() const { return m_ChangePercent; }
    // Null when the change has no name (the totals).
    const char* GetName() const { return m_Name; }
    // A heap copy; a null or empty text leaves the name absent. 1, or 0
    // when the copy cannot be made (the name is then absent).
    int SetName(const char* name);

    // The weight of the change in per cent of the first report's totals:
    // the file-count changes of the first report's file count, all others
    // of its space. A first report with nothing in it (a zero base) gives
    // 0, except for a new item, which is then 100 per cent new.
    void SetChangePercent(const TRV_SizeChangeReport* report);
    void SetChangePercent(double percent) { m_ChangePercent = percent; }

    // The description, the amount ("+1.50 MB") and the percent ("+12.50 %")
    // into buffers of TRV_SIZE_CHANGE_TEXT characters; 1.
    int BuildDescription(char* buffer, uint32_t size) const;
    int BuildChangeString(char* buffer, uint32_t size) const;
    int BuildPercentString(char* buffer, uint32_t size) const;
    tagTRV_SIZE_CHANGE_TEXTS BuildTexts() const;

    // Resource paths of the 16-pixel icons of the type and of the percent.
    const char* GetChangeTypeIcon() const;
    const char* GetChangePercentIcon() const;
    // The colour level of the marker: 3 below 5 %, 4 below 20 %, else 5.
    uint32_t GetRepStatus() const;
    // 1 when the change is a growth (new items; otherwise Value2 > Value1).
    int IsGrowth() const;

    // "ChangeId", "ChangeType", "Value1", "Value2", "Percent", "Name".
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    // One console line "%44s - %s" (description, change). 1.
    int Show() const;

private:
    uint32_t m_ChangeId = TRV_SIZE_CHANGE_NO_ID;
    uint32_t m_ChangeType = 0;
    uint64_t m_Value1 = 0;
    uint64_t m_Value2 = 0;
    double m_ChangePercent = 0;
    char* m_Name = nullptr;
};
