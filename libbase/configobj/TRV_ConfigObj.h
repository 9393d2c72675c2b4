// The system's record format: a named tree of named fields whose values are
// text, with nested objects as children; plain fields and nested objects stand
// in one list in insertion order. Settings classes serialise into it, files of
// the system are saved from it and the remote interface carries it. An object
// owns its children (a child handed to AddField belongs to the parent from
// then on); a root belongs to whoever made it. Copied only as a whole tree
// (copy constructor, Clone, SetContent), never assigned. Not thread-safe: one
// thread uses a tree at a time. Every walk of a tree (copy, compare, sizes,
// text form, encryption, deletion) keeps its own stack instead of recursing,
// so a tree of any depth is safe; the readers refuse nesting deeper than
// TRV_CONFIG_MAX_DEPTH (TRV_ConfigText.h) with an error report.
//
// Files (Save, Load) are text: the header line "HBKCFG 1", the tree in the
// text form of TRV_ConfigText.h, and the trailer line "SEAL <bytes> <hex>"
// where bytes counts everything before the trailer and hex is the keyed
// HMAC-SHA256 of it (TRV_CalcFileSeal). A file that is not of this form,
// truncated, damaged or sealed with another key is refused whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"

class TRV_StringStor;

// Debug-level report of a refused duplicate name.
constexpr const char* TRV_MSG_DUPLICATE_FIELD = "Duplicate field name - %s";

class TRV_ConfigObj : public TRV_Field {
public:
    // A root without name or parent.
    TRV_ConfigObj();
    // The parent becomes the owner; the constructor does not link the object
    // into the parent (the caller's AddField does).
    TRV_ConfigObj(const char* name, TRV_ConfigObj* parent);
    // A deep copy of name and children, without owner; valid word 0 when
    // anything could not be copied.
    TRV_ConfigObj(const TRV_ConfigObj& other);
    TRV_ConfigObj& operator=(const TRV_ConfigObj&) = delete;
    ~TRV_ConfigObj() override;

    // Name length (with its zero) + 11 + the sizes of the children.
    uint32_t GetDataSize() const override;
    // Direct children.
    uint32_t GetFieldCount() const override { return m_Fields.Count(); }
    int GetFieldByIndex(uint32_t index, TRV_Field** field) const override;
    int GetFieldByName(const char* name, TRV_Field** field) const override;
    // 1 + the counts of the children.
    uint32_t GetTotalFieldCount() const override;
    // Replaces the children with copies of another object's children (own
    // name and owner kept); 0 (unchanged) for a plain field or a failed copy.
    int SetContent(const TRV_Field* other) override;

protected:
    // Buffer form: the tree's text form (see TRV_Field).
    int DoSerialize(char* buffer, uint32_t length, uint32_t* outLength) const override;
    // Reads a whole tree's text form at text + *position into this object's
    // children (own name kept) and makes parent the owner; unchanged on failure.
    int DoDeserialize(const char* text, uint32_t* position, TRV_ConfigObj* parent) override;

public:
    // 1 when names and children (names, values, nesting, order) are equal.
    int Compare(const TRV_Field* other) const override;
    TRV_ConfigObj* Clone() const override;
    // Reads one object written by Serialize from the store's next strings
    // into the children (own name kept); unchanged on failure.
    int Deserialize(TRV_StringStor* store) override;
    int Serialize(TRV_StringStor* store) const override;

    TRV_FieldList* GetFieldList() { return &m_Fields; }
    const TRV_FieldList* GetFieldList() const { return &m_Fields; }

    // The first child of that name as a nested object; 0 when there is none
    // or it is a plain field.
    int GetField(const char* name, TRV_ConfigObj** object) const;
    int IsFieldExists(const char* name) const { return GetFieldByName(name, nullptr); }

    // Ready-made fields: this object becomes the owner and the field is linked
    // last; with unique not 0 a name already present is refused ("Duplicate
    // field name - %s" at debug level, 0, the field stays the caller's).
    int AddField(TRV_Field* field);
    int AddField(TRV_Field* field, int unique);
    int AddField(TRV_Field* field, int unique, int setOwner);
    // Renames the field to name (a heap copy) before linking it.
    int AddField(const char* name, TRV_Field* field, int unique);

    // Typed values, kept as text. 0 for a null name or a refused duplicate.
    int AddField(const char* name, const char* value, int unique);
    int AddField(const char* name, uint16_t value, int unique);
    int AddField(const char* name, int32_t value, int unique);
    int AddField(const char* name, uint32_t value, int unique);
    int AddField(const char* name, int64_t value, int unique);
    int AddField(const char* name, uint64_t value, int unique);
    int AddField(const char* name, double value, int unique);

    // The value text of the first child of that name; null when there is
    // none or it is a nested object.
    const char* GetField(const char* name) const;
    // Typed reads: 1 only when the first child of that name is a value field
    // whose text reads as the asked type; otherwise 0 and the out value is
    // left untouched. Texts are cut to the capacity (zero included).
    int GetField(const char* name, char* value, uint32_t capacity) const;
    int GetField(const char* name, std::string* value) const;
    int GetField(const char* name, uint16_t* value) const;
    int GetField(const char* name, int32_t* value) const;
    int GetField(const char* name, uint32_t* value) const;
    int GetField(const char* name, int64_t* value) const;
    int GetField(const char* name, uint64_t* value) const;
    int GetField(const char* name, double* value) const;

    // A new empty child object linked last (names need not be unique); null
    // when it cannot be made.
    TRV_ConfigObj* AddConfigObj(const char* name);
    int AddConfigObj(const char* name, TRV_ConfigObj** child);
    // The first child object of that name, null (0) when there is none.
    TRV_ConfigObj* GetConfigObj(const char* name) const;
    int GetConfigObj(const char* name, TRV_ConfigObj** child) const;

    // Deletes the first child of that name; 0 when none.
    int DeleteField(const char* name);
    // 1 when a direct value field holds exactly this text.
    int IsValueExists(const char* value) const;
    // Deletes every child; 1.
    int Clear();
    // 1 when a field or object anywhere below this one has no name (the
    // text form can say so: "F3=1", "O"); readers of named settings take
    // such a tree for damage.
    int HasUnnamedField() const;

    // Writes the tree as one file sealed with the key (null: TRV_GetDck()),
    // mode 0600, through a temporary file renamed over the target: a failed
    // save leaves the old file. 1, or 0 with an error number.
    int Save(const char* path, const char* key, uint32_t* error) const;
    // Reads a file written by Save into the children (own name kept). A file
    // that cannot be read gives its system error; one that is not ours,
    // truncated, damaged or sealed with another key gives 100139; either way
    // with an error report and the object unchanged.
    int Load(const char* path, const char* key, uint32_t* error);
    // 1 when the file has the form Save gives it, whole, but its seal is
    // not made with the key (null: TRV_GetDck()) nor the built-in one: it
    // was sealed with another installation key (or changed in place).
    static int IsSealedWithAnotherKey(const char* path, const char* key);

    // Protects (Encrypt) or restores (Decrypt) every value of the tree with
    // the key (null: TRV_GetDck()); names stay readable. Decrypt requires
    // every value to be protected and to authenticate. All or nothing: on
    // failure the tree is unchanged.
    int Encrypt(const char* key);
    int Decrypt(const char* key);

private:
    // Moves every child of other (emptied) into this object, after Clear.
    void TakeChildren(TRV_ConfigObj& other);
    TRV_Field* FindValueField(const char* name) const;
    // Gives every field its new value, or none of them (out of memory).
    static int ReplaceValues(const std::vector<TRV_Field*>& fields, const std::vector<std::string>& values);

    TRV_FieldList m_Fields;
};
