// One named value of a configuration object: the name and the value are texts
// on the heap owned by the field, integers are kept in decimal. A field lives
// in the field list of its owner (a TRV_ConfigObj), which deletes it; a field
// not linked anywhere belongs to whoever made it. The virtual operations are
// those of the configuration object, so that a walk over a list of fields
// reaches plain values and nested objects alike. Not thread-safe: an object
// tree is used by one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_FieldList;
class TRV_StringStor;

// Kind codes: what the field was created from.
constexpr uint32_t TRV_FIELD_KIND_NONE = 0;
constexpr uint32_t TRV_FIELD_KIND_TEXT = 1;
constexpr uint32_t TRV_FIELD_KIND_UINT16 = 2;
constexpr uint32_t TRV_FIELD_KIND_INT32 = 3;
constexpr uint32_t TRV_FIELD_KIND_UINT32 = 4;
constexpr uint32_t TRV_FIELD_KIND_UINT64 = 5;
constexpr uint32_t TRV_FIELD_KIND_INT64 = 6;
constexpr uint32_t TRV_FIELD_KIND_DOUBLE = 7;
constexpr uint32_t TRV_FIELD_KIND_OBJECT = 8;

class TRV_Field : public TRV_Object {
public:
    // An unnamed field with the empty value.
    TRV_Field();
    // Copies name and value (null value: the empty text); valid word 0 when
    // a copy cannot be allocated. The object kind is not taken (kind none).
    TRV_Field(const char* name, const char* value, uint32_t kind = TRV_FIELD_KIND_TEXT);
    // A deep copy of name, value and kind, linked nowhere and without owner.
    TRV_Field(const TRV_Field& other);
    TRV_Field& operator=(const TRV_Field&) = delete;
    ~TRV_Field() override;

    // Virtual operations shared with TRV_ConfigObj, in its slot order.
    virtual uint32_t GetDataSize() const;
    virtual uint32_t GetFieldCount() const { return 0; }
    virtual int GetFieldByIndex(uint32_t index, TRV_Field** field) const;
    virtual int GetFieldByName(const char* name, TRV_Field** field) const;
    virtual uint32_t GetTotalFieldCount() const { return 1; }
    // A plain field copies the other field's value and kind.
    virtual int SetContent(const TRV_Field* other);

protected:
    // Writes this field's text form into the buffer (terminated); *length gets
    // the bytes written without the zero, or, when the buffer is null or too
    // small, the capacity needed (with the zero) and the result is 0.
    virtual int DoSerialize(char* buffer, uint32_t length, uint32_t* outLength) const;
    // Reads the text form at text + *position, advancing *position past it;
    // the field is left unchanged on failure.
    virtual int DoDeserialize(const char* text, uint32_t* position, TRV_ConfigObj* parent);

public:
    // 1 when both have the same name and value (objects: same children too).
    virtual int Compare(const TRV_Field* other) const;
    // A deep copy, linked nowhere; null on failure.
    virtual TRV_Field* Clone() const;
    // Appends the owner's path, "/" and the own name to the terminated text in
    // the buffer; a field without owner appends its name alone. 0 (buffer
    // unchanged) when the result does not fit.
    virtual int BuildPath(char* buffer, uint32_t capacity) const;
    virtual int Deserialize(TRV_StringStor* store);
    virtual int Serialize(TRV_StringStor* store) const;

    const char* GetName() const { return m_Name; }
    // Bytes of the name including its zero, 0 for an unnamed field.
    uint32_t GetNameLength() const { return m_NameLength; }
    const char* GetValue() const { return m_Value; }
    uint32_t GetValueLength() const { return m_ValueLength; }
    uint32_t GetKind() const { return m_Kind; }
    // The object kind belongs to TRV_ConfigObj alone: a plain field never
    // takes it and an object never changes it (such calls are ignored).
    void SetKind(uint32_t kind);
    TRV_ConfigObj* GetOwner() const { return m_Owner; }
    void SetOwner(TRV_ConfigObj* owner) { m_Owner = owner; }
    TRV_Field* GetNext() const { return m_Next; }
    TRV_Field* GetPrev() const { return m_Prev; }
    // 1 for a TRV_ConfigObj.
    int IsConfigObj() const { return m_Kind == TRV_FIELD_KIND_OBJECT; }

    // Each setter replaces the old text; 0 (nothing changed) when the copy
    // cannot be allocated. A null name makes the field unnamed.
    int SetName(const char* name);
    int SetValue(const char* value);
    // "%d"
    int SetIntValue(int32_t value);
    int SetUIntValue(uint32_t value);
    int SetUInt16Value(uint16_t value) { return SetUIntValue(value); }
    int SetInt64Value(int64_t value);
    int SetUInt64Value(uint64_t value);
    // Shortest text that reads back as the same double.
    int SetDoubleValue(double value);

private:
    friend class TRV_FieldList;
    friend class TRV_ConfigObj;

    TRV_Field* m_Next = nullptr;
    TRV_Field* m_Prev = nullptr;
    uint32_t m_NameLength = 0;
    uint32_t m_ValueLength = 0;
    uint32_t m_Kind = TRV_FIELD_KIND_NONE;
    char* m_Name = nullptr;
    TRV_ConfigObj* m_Owner = nullptr;
    char* m_Value = nullptr;
};

// Decimal and double texts of values, as the typed setters write them.
std::string TRV_FormatFieldValue(int32_t value);
std::string TRV_FormatFieldValue(uint32_t value);
std::string TRV_FormatFieldValue(int64_t value);
std::string TRV_FormatFieldValue(uint64_t value);
std::string TRV_FormatFieldValue(double value);

// Reads a whole value text as a number; 0 (out untouched) when the text is
// not a number of that type. The 32- and 64-bit forms read the same bits
// whether written signed or unsigned ("-1" reads as 4294967295 for uint32_t),
// so that a value written with "%d" reads back as the word it was.
int TRV_ParseFieldValue(const char* text, uint16_t* value);
int TRV_ParseFieldValue(const char* text, int32_t* value);
int TRV_ParseFieldValue(const char* text, uint32_t* value);
int TRV_ParseFieldValue(const char* text, int64_t* value);
int TRV_ParseFieldValue(const char* text, uint64_t* value);
int TRV_ParseFieldValue(const char* text, double* value);
