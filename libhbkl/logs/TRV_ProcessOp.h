// One item of a process log: a failed file or step of an operation, with the
// operation type, the time it was made, the error number, the object's name
// and the message. The process log owns its items; an item is filled by one
// thread before it is added and only read afterwards. A copy takes the three
// numbers and makes its own copies of the two texts.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_StringStor;

// Operation types (GetTypeDescr gives their tags).
constexpr uint32_t TRV_PROCESS_OP_CLS = 0;
constexpr uint32_t TRV_PROCESS_OP_SIZE = 1;
constexpr uint32_t TRV_PROCESS_OP_DUP = 2;
constexpr uint32_t TRV_PROCESS_OP_HASH = 3;
constexpr uint32_t TRV_PROCESS_OP_SIG = 4;
constexpr uint32_t TRV_PROCESS_OP_COPY = 5;
constexpr uint32_t TRV_PROCESS_OP_MOVE = 6;
constexpr uint32_t TRV_PROCESS_OP_DEL = 7;
constexpr uint32_t TRV_PROCESS_OP_HSM = 8;
constexpr uint32_t TRV_PROCESS_OP_ERR = 9;
constexpr uint32_t TRV_PROCESS_OP_SYNC = 10;
constexpr uint32_t TRV_PROCESS_OP_SCAN = 11;
constexpr uint32_t TRV_PROCESS_OP_UCMD = 12;
constexpr uint32_t TRV_PROCESS_OP_ATTR = 13;
constexpr uint32_t TRV_PROCESS_OP_CMP = 14;
constexpr uint32_t TRV_PROCESS_OP_SEARCH = 15;

// Capacity of the date and time texts of an item.
constexpr uint32_t TRV_PROCESS_OP_DATE_TEXT = 260;

class TRV_ProcessOp : public TRV_Object {
public:
    TRV_ProcessOp();
    TRV_ProcessOp(const TRV_ProcessOp& other);
    TRV_ProcessOp& operator=(const TRV_ProcessOp& other);
    ~TRV_ProcessOp() override;

    // Time = now; stores the texts. 0 when a copy cannot be made.
    int Init(uint32_t type, uint32_t statusCode, const char* description, const char* name);

    uint32_t GetType() const { return m_Type; }
    void SetType(uint32_t type) { m_Type = type; }
    uint64_t GetAbsTime() const { return m_AbsTime; }
    void SetAbsTime(uint64_t absTime) { m_AbsTime = absTime; }
    uint32_t GetStatusCode() const { return m_StatusCode; }
    void SetStatusCode(uint32_t statusCode) { m_StatusCode = statusCode; }
    // "" when there is no text.
    const char* GetName() const { return m_Name ? m_Name : ""; }
    const char* GetDescription() const { return m_Description ? m_Description : ""; }

    // The tag of the item's type: "CLS", "SIZE" ... "SEARCH", "ERR" for 9
    // and any unknown type.
    const char* GetTypeDescr() const { return GetTypeDescr(m_Type); }
    static const char* GetTypeDescr(uint32_t type);

    // The item time as the columns show it: date "DD-Mon-YYYY" and time
    // "HH:MM:SS" (local time); empty texts when it cannot be rendered.
    void GetDateTimeText(char* date, uint32_t dateLength, char* time, uint32_t timeLength) const;

    // "tag date time description name", and "\n" when newline is set.
    // Gives the number of characters written (the line is cut to the buffer).
    uint32_t Serialize(char* buffer, uint32_t length, int newline) const;
    // The same five values as one CSV line (RFC 4180 fields).
    uint32_t SerializeCsv(char* buffer, uint32_t length, int newline) const;
    // Unbounded forms of the two lines, without the line end.
    std::string FormatLine() const;
    std::string FormatCsvLine() const;

    // Configuration form: "Type", "AbsTime", "StatusCode", and "Name" and
    // "Descr" when not empty. Deserialize also reads the older form without
    // "AbsTime" (then "Date" and "Time" texts are required and the time
    // stays 0). 0 with a report on a missing or malformed field.
    int Serialize(TRV_ConfigObj* object) const;
    int Deserialize(const TRV_ConfigObj* object);

    // String-store form: "type time status description" and the name on the
    // next line, "NA" standing for an empty text. 0 with a report.
    int Serialize(TRV_StringStor* store) const;
    int Deserialize(TRV_StringStor* store);

protected:
    // Replace the text: null for a null or empty argument, else a heap
    // copy; 0 (old text kept) when the copy cannot be made.
    int SetName(const char* name);
    int SetDescription(const char* description);

private:
    int CopyFrom(const TRV_ProcessOp& other);

    uint32_t m_Type = TRV_PROCESS_OP_CLS;
    uint64_t m_AbsTime = 0;
    uint32_t m_StatusCode = 0;
    char* m_Name = nullptr;
    char* m_Description = nullptr;
};
