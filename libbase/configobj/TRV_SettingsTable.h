// A class's keyed settings as one table of rows: the key in the stored form
// (rows in the stored form's order), the member, its kind and default, and
// the element of the command XML that carries it. The table drives the
// defaults, the stored form, its reading and the plain XML elements, so a
// setting is added in one row. A part the stored form holds in its own way
// (a protected password, a nested record, a child object) is a row with its
// own writer and reader, so the order stays the table's. A numeric row may
// give the range its values take. Rows are constant
// data; the functions act on one object of the class, on the caller's
// thread. The class names its table as a nested type (it reaches the private
// members).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingRange.h"
#include "configobj/TRV_TextField.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

enum class TRV_SettingKind : uint8_t { Number, Text, Path, Password, Part };

// How a setting stands in the command XML: not at all, "yes"/"no", a
// decimal number, a text.
enum class TRV_SettingXml : uint8_t { None, YesNo, Number, Text };

// What a class's rows carry beyond the common columns (nothing by default).
struct TRV_NoSettingExtra {};

// The extra column of the operation settings whose default options (their
// InitDefaultOptions) put some rows back to their defaults.
struct TRV_OptionSettingExtra {
    bool Option = false;
};
constexpr TRV_OptionSettingExtra TRV_SETTING_OPTION{true};

// The extra column of records that keep run-time data beside their settings
// (stored only when the caller asks for it) and of switches (any non-zero
// value reads as 1).
struct TRV_RecordSettingExtra {
    bool RunTime = false;
    bool Switch = false;
};
constexpr TRV_RecordSettingExtra TRV_SETTING_RUN_TIME{true, false};
constexpr TRV_RecordSettingExtra TRV_SETTING_SWITCH{false, true};
constexpr TRV_RecordSettingExtra TRV_SETTING_RUN_TIME_SWITCH{true, true};

template <class Owner, class Extra = TRV_NoSettingExtra>
struct TRV_SettingRow {
    using Member = std::variant<std::monostate, int32_t Owner::*, uint32_t Owner::*, uint16_t Owner::*,
                                uint64_t Owner::*, double Owner::*, std::string Owner::*,
                                char (Owner::*)[TRV_MAX_NAME], char (Owner::*)[TRV_MAX_PATH]>;
    using PartWriter = int (*)(const Owner&, TRV_ConfigObj*);
    using PartReader = int (*)(Owner*, TRV_ConfigObj*);
    // A part that reads without changing the object (a read of a constant
    // object takes it).
    using ConstPartReader = int (*)(Owner*, const TRV_ConfigObj*);

    const char* Key = nullptr;
    Member Field;
    TRV_SettingKind Kind = TRV_SettingKind::Number;
    uint64_t Number = 0;
    const char* (*TextDefault)() = nullptr;
    bool HasDefault = false;
    const char* XmlTag = nullptr;  // as the export writes it (lower case)
    TRV_SettingXml Xml = TRV_SettingXml::None;
    uint8_t XmlOrder = 0;  // the element's place in the body, when not the table's
    PartWriter WritePart = nullptr;
    PartReader ReadPart = nullptr;
    ConstPartReader ReadConstPart = nullptr;
    TRV_SettingRange Range{};
    Extra More{};

    template <typename T>
    static constexpr TRV_SettingRow Num(const char* key, T Owner::*member, uint64_t value, Extra more = {})
    {
        TRV_SettingRow row;
        row.Key = key;
        row.Field = member;
        row.Number = value;
        row.HasDefault = true;
        row.More = more;
        return row;
    }
    // A text member held as a string; a null default is the empty text.
    static constexpr TRV_SettingRow Str(const char* key, std::string Owner::*member, const char* (*value)() = nullptr,
                                        Extra more = {})
    {
        TRV_SettingRow row;
        row.Key = key;
        row.Field = member;
        row.Kind = TRV_SettingKind::Text;
        row.TextDefault = value;
        row.HasDefault = true;
        row.More = more;
        return row;
    }
    // A text, path or password member; a null default leaves it to the
    // class (no default of the table's).
    template <size_t N>
    static constexpr TRV_SettingRow Str(TRV_SettingKind kind, const char* key, char (Owner::*member)[N],
                                        const char* (*value)(), Extra more = {})
    {
        TRV_SettingRow row;
        row.Key = key;
        row.Field = member;
        row.Kind = kind;
        row.TextDefault = value;
        row.HasDefault = value != nullptr;
        row.More = more;
        return row;
    }
    template <size_t N>
    static constexpr TRV_SettingRow Str(const char* key, char (Owner::*member)[N], const char* (*value)(),
                                        Extra more = {})
    {
        return Str(TRV_SettingKind::Text, key, member, value, more);
    }
    static constexpr TRV_SettingRow Part(const char* key, PartWriter write, PartReader read)
    {
        TRV_SettingRow row;
        row.Key = key;
        row.Kind = TRV_SettingKind::Part;
        row.WritePart = write;
        row.ReadPart = read;
        return row;
    }
    static constexpr TRV_SettingRow Part(const char* key, PartWriter write, ConstPartReader read)
    {
        TRV_SettingRow row;
        row.Key = key;
        row.Kind = TRV_SettingKind::Part;
        row.WritePart = write;
        row.ReadConstPart = read;
        return row;
    }
    // The same row with the range of its values.
    constexpr TRV_SettingRow Within(uint32_t minimum, uint32_t maximum) const
    {
        TRV_SettingRow row = *this;
        row.Range = TRV_SettingRange{minimum, maximum};
        return row;
    }
    // The same row whose out-of-range value fails the read of the settings
    // (what names the value in the message: "Invalid <what> - <value>").
    constexpr TRV_SettingRow Refused(const char* what) const
    {
        TRV_SettingRow row = *this;
        row.Range.Refused = what;
        return row;
    }
    // The same row carried by a plain element of the command XML; the
    // elements are written by order, then in table order.
    constexpr TRV_SettingRow InXml(const char* tag, TRV_SettingXml form, uint8_t order = 0) const
    {
        TRV_SettingRow row = *this;
        row.XmlTag = tag;
        row.Xml = form;
        row.XmlOrder = order;
        return row;
    }
};

namespace TRV_Settings {

// The default of a text row that starts empty.
inline const char* NoText()
{
    return "";
}

// Calls the function with the row's member of the object (none for a part).
template <class Owner, class Row, class F>
void Visit(Owner& owner, const Row& row, F&& function)
{
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                function(owner.*member);
        },
        row.Field);
}

// The row's member to its default text, or to the number.
template <class Owner, class Row>
void ApplyDefault(Owner* owner, const Row& row, uint64_t number)
{
    Visit(*owner, row, [&](auto& field) {
        using Field = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_array_v<Field>) {
            TRV_StrnCpy(field, row.TextDefault ? row.TextDefault() : "", sizeof(field));
        } else if constexpr (std::is_same_v<Field, std::string>) {
            field = row.TextDefault ? row.TextDefault() : "";
        } else {
            field = static_cast<Field>(number);
        }
    });
}

// Every row with a default of the table's to that default.
template <class Owner, class Row, size_t N>
void ApplyDefaults(Owner* owner, const Row (&rows)[N])
{
    for (const Row& row : rows) {
        if (row.HasDefault)
            ApplyDefault(owner, row, row.Number);
    }
}

// Every row marked as a default option (TRV_OptionSettingExtra) to its
// default.
template <class Owner, class Row, size_t N>
void ApplyOptionDefaults(Owner* owner, const Row (&rows)[N])
{
    for (const Row& row : rows) {
        if (row.More.Option && row.HasDefault)
            ApplyDefault(owner, row, row.Number);
    }
}

// One member's value into the object under the key.
template <class Field>
int AddValue(TRV_ConfigObj* object, const char* key, const Field& field, int unique)
{
    if constexpr (std::is_same_v<Field, std::string>)
        return object->AddField(key, field.c_str(), unique);
    else
        return object->AddField(key, field, unique);
}

// Every row the filter takes into the object, in table order (AddField's
// unique flag as given); 0 when a field or part cannot be added.
template <class Owner, class Row, size_t N, class Filter>
int WriteIf(const Owner& owner, const Row (&rows)[N], TRV_ConfigObj* object, int unique, Filter&& take)
{
    for (const Row& row : rows) {
        if (!take(row))
            continue;
        int ok = 1;
        if (row.Kind == TRV_SettingKind::Part)
            ok = row.WritePart(owner, object);
        else
            Visit(owner, row, [&](const auto& field) { ok = AddValue(object, row.Key, field, unique); });
        if (!ok)
            return 0;
    }
    return 1;
}

// Every row into the object, in table order.
template <class Owner, class Row, size_t N>
int Write(const Owner& owner, const Row (&rows)[N], TRV_ConfigObj* object, int unique)
{
    return WriteIf(owner, rows, object, unique, [](const Row&) { return true; });
}

// The rows whose keys the object holds (a text cut to its member); the
// others keep their values. 0 when a part refuses what it reads (a table
// with parts reads from a writable object only).
template <class Owner, class Row, size_t N, class Object>
int Read(Owner* owner, const Row (&rows)[N], Object* object)
{
    for (const Row& row : rows) {
        if (row.Kind == TRV_SettingKind::Part) {
            if (row.ReadConstPart) {
                if (!row.ReadConstPart(owner, object))
                    return 0;
            } else if constexpr (std::is_const_v<Object>) {
                return 0;
            } else if (!row.ReadPart(owner, object)) {
                return 0;
            }
            continue;
        }
        Visit(*owner, row, [&](auto& field) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>)
                object->GetField(row.Key, field, sizeof(field));
            else
                object->GetField(row.Key, &field);
        });
    }
    return 1;
}

// How ReadRecord takes a record's values.
struct RecordRead {
    // The record in reports ("TRV_SpaceMon::Deserialize").
    const char* Where = "";
    // A value present but not of its kind fails the read (reported); else
    // its member keeps its value.
    bool Strict = false;
};

// The rows the filter takes whose keys the object holds, as the record's
// setters take them: a text that does not fit is cut on a character
// boundary, a path that does not fit is refused (both reported, see
// TRV_TextField.h), a switch row reads any non-zero value as 1, a part
// reads itself (only one that reads a constant object). The others keep
// their values. 0 when a part refuses what it reads, or in a strict read
// for a value not of its kind; the members read until then are changed, so
// a caller that must stay unchanged reads into a copy.
template <class Owner, class Row, size_t N, class Filter>
int ReadRecord(Owner* owner, const Row (&rows)[N], const TRV_ConfigObj* object, const RecordRead& how, Filter&& take)
{
    for (const Row& row : rows) {
        if (!take(row))
            continue;
        if (row.Kind == TRV_SettingKind::Part) {
            if (!row.ReadConstPart || !row.ReadConstPart(owner, object))
                return 0;
            continue;
        }
        if (!object->IsFieldExists(row.Key))
            continue;
        int ok = 1;
        Visit(*owner, row, [&](auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_array_v<Field>) {
                std::string text;
                ok = object->GetField(row.Key, &text);
                if (!ok)
                    return;
                if (row.Kind == TRV_SettingKind::Path)
                    TRV_SetPathField(field, sizeof(field), text.c_str(), how.Where);
                else
                    TRV_SetTextField(field, sizeof(field), text.c_str(), how.Where);
            } else {
                Field value{};
                ok = object->GetField(row.Key, &value);
                if (!ok)
                    return;
                if constexpr (std::is_same_v<Field, int32_t> || std::is_same_v<Field, uint32_t>) {
                    if constexpr (requires { row.More.Switch; }) {
                        if (row.More.Switch)
                            value = value ? 1 : 0;
                    }
                }
                field = value;
            }
        });
        if (!ok && how.Strict) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: invalid value of %s - %s", how.Where, row.Key, object->GetField(row.Key));
            return 0;
        }
    }
    return 1;
}

template <class Owner, class Row, size_t N>
int ReadRecord(Owner* owner, const Row (&rows)[N], const TRV_ConfigObj* object, const RecordRead& how)
{
    return ReadRecord(owner, rows, object, how, [](const Row&) { return true; });
}

// The filter of a record with run-time rows (TRV_RecordSettingExtra): every
// row with the run-time data, else the settings only.
inline auto RunTimeRows(int runTimeData)
{
    return [runTimeData](const auto& row) { return runTimeData || !row.More.RunTime; };
}

// The row of that key, null when there is none.
template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], const char* key)
{
    for (const Row& row : rows) {
        if (key && row.Key && strcmp(row.Key, key) == 0)
            return &row;
    }
    return nullptr;
}

// The range of the row of that key (an unbounded one when there is none).
template <class Row, size_t N>
TRV_SettingRange RangeOf(const Row (&rows)[N], const char* key)
{
    const Row* row = FindRow(rows, key);
    return row ? row->Range : TRV_SettingRange{};
}

// The first row that refuses its value out of its range and holds one; null
// when every such value is within its range.
template <class Owner, class Row, size_t N>
const Row* FirstRefused(const Owner& owner, const Row (&rows)[N], uint64_t* value)
{
    for (const Row& row : rows) {
        if (!row.Range.Refused)
            continue;
        const Row* refused = nullptr;
        Visit(owner, row, [&](const auto& field) {
            using Field = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
            if constexpr (std::is_integral_v<Field>) {
                bool negative = false;
                if constexpr (std::is_signed_v<Field>)
                    negative = field < 0;
                const uint64_t number = static_cast<uint64_t>(field);
                if (negative || !row.Range.Holds(number)) {
                    *value = number;
                    refused = &row;
                }
            }
        });
        if (refused)
            return refused;
    }
    return nullptr;
}

// 1 when no refusing row holds a value out of its range; else "<where>:
// Invalid <what> - <value>" (reported) and 0.
template <class Owner, class Row, size_t N>
int CheckRanges(const Owner& owner, const Row (&rows)[N], const char* where)
{
    uint64_t value = 0;
    const Row* row = FirstRefused(owner, rows, &value);
    if (!row)
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid %s - %llu", where, row->Range.Refused,
               static_cast<unsigned long long>(value));
    return 0;
}

// The parser's name of an element: the tag in upper case.
inline void XmlName(const char* tag, char* name, size_t capacity)
{
    size_t i = 0;
    for (; tag[i] && i + 1 < capacity; ++i)
        name[i] = tag[i] >= 'a' && tag[i] <= 'z' ? static_cast<char>(tag[i] - 'a' + 'A') : tag[i];
    name[i] = '\0';
}

// The rows of one order carried by plain elements, in table order.
template <class Owner, class Row, size_t N>
int ExportXmlOf(const Owner& owner, const Row (&rows)[N], TRV_XmlExporter* exporter, uint32_t level, uint32_t order)
{
    for (const Row& row : rows) {
        if (row.Xml == TRV_SettingXml::None || row.XmlOrder != order)
            continue;
        int ok = 1;
        Visit(owner, row, [&](const auto& field) {
            using Field = std::remove_cv_t<std::remove_reference_t<decltype(field)>>;
            if constexpr (std::is_array_v<Field>) {
                ok = exporter->AddElement(level, row.XmlTag, field);
            } else if constexpr (std::is_same_v<Field, std::string>) {
                ok = exporter->AddElement(level, row.XmlTag, field.c_str());
            } else if constexpr (std::is_same_v<Field, double>) {
                char number[40];
                snprintf(number, sizeof(number), "%.17g", field);
                ok = exporter->AddElement(level, row.XmlTag, number);
            } else if (row.Xml == TRV_SettingXml::YesNo) {
                ok = exporter->AddElement(level, row.XmlTag, field ? "yes" : "no");
            } else {
                char number[24];
                if constexpr (std::is_signed_v<Field>)
                    snprintf(number, sizeof(number), "%lld", static_cast<long long>(field));
                else
                    snprintf(number, sizeof(number), "%llu", static_cast<unsigned long long>(field));
                ok = exporter->AddElement(level, row.XmlTag, number);
            }
        });
        if (!ok)
            return 0;
    }
    return 1;
}

// The rows carried by plain elements at the level, by their order and then
// in table order.
template <class Owner, class Row, size_t N>
int ExportXml(const Owner& owner, const Row (&rows)[N], TRV_XmlExporter* exporter, uint32_t level)
{
    uint32_t last = 0;
    for (const Row& row : rows)
        last = row.XmlOrder > last ? row.XmlOrder : last;
    for (uint32_t order = 0; order <= last; ++order) {
        if (!ExportXmlOf(owner, rows, exporter, level, order))
            return 0;
    }
    return 1;
}

// The rows carried by plain elements from the element's children; a child
// that is missing gives the row's default. 0 with the failing element's
// name (the parser's) in *failed when a value is not of its kind or does
// not fit, or is out of the range of a row that refuses it; with where
// given, such a refused value is reported as "<where>: Invalid <what> -
// <value>" and *failed is null. With failed null such a value is left as
// the importer leaves it (it reports it) and the other rows are still read.
template <class Owner, class Row, size_t N>
int ImportXml(Owner* owner, const Row (&rows)[N], const TRV_XmlElement* element, const char** failed,
              const char* where = nullptr)
{
    static thread_local char name[64];
    TRV_XmlImporter importer;
    for (const Row& row : rows) {
        if (row.Xml == TRV_SettingXml::None)
            continue;
        XmlName(row.XmlTag, name, sizeof(name));
        int ok = 1;
        Visit(*owner, row, [&](auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_array_v<Field>) {
                ok = importer.GetStringValue(element, name, row.TextDefault ? row.TextDefault() : "", field,
                                             sizeof(field));
            } else if constexpr (std::is_same_v<Field, std::string> || std::is_same_v<Field, double>) {
                ok = 0;  // no such rows are carried by the command XML
            } else if constexpr (std::is_same_v<Field, int32_t>) {
                if (row.Xml == TRV_SettingXml::YesNo) {
                    ok = importer.GetBoolValue(element, name, static_cast<int32_t>(row.Number), &field);
                } else {
                    uint32_t value = 0;
                    ok = importer.GetNumValue(element, name, static_cast<uint32_t>(row.Number), &value);
                    field = static_cast<int32_t>(value);
                }
            } else if constexpr (std::is_same_v<Field, uint64_t>) {
                ok = importer.GetNumValue(element, name, row.Number, &field);
            } else {
                uint32_t value = 0;
                ok = importer.GetNumValue(element, name, static_cast<uint32_t>(row.Number), &value);
                field = static_cast<Field>(value);
            }
        });
        if (!ok && failed) {
            *failed = name;
            return 0;
        }
    }
    uint64_t value = 0;
    if (const Row* refused = FirstRefused(*owner, rows, &value); refused && failed) {
        if (where) {
            TRV_REPORT(TRV_LEVEL_ERROR, "%s: Invalid %s - %llu", where, refused->Range.Refused,
                       static_cast<unsigned long long>(value));
            *failed = nullptr;
            return 0;
        }
        XmlName(refused->XmlTag ? refused->XmlTag : refused->Key, name, sizeof(name));
        *failed = name;
        return 0;
    }
    return 1;
}

}  // namespace TRV_Settings
