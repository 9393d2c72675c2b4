// Reads typed values out of parsed XML elements: the text of a child element
// ("Value" forms) or an attribute ("Property" forms), by upper-case name.
// Each getter gives 1 when the value was read or its default taken (the item
// is missing), and 0 on a malformed value or an unknown keyword - reported
// at warning level, the result then holding the default. No state; any
// thread may use its own importer.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "xml/TRV_XmlElement.h"

class TRV_ConfigObj;
class TRV_EmailOptions;
class TRV_LogOptions;

// One entry of a keyword table: a value and its keyword. A table ends with
// an entry whose Name is null.
struct tagTRV_XML_ENUM {
    uint32_t Value;
    const char* Name;
};

class TRV_XmlImporter : public TRV_Object {
public:
    TRV_XmlImporter();
    ~TRV_XmlImporter() override;

    // Texts: the value, or the default when the item is missing; 0 when it
    // is missing and there is no default (buffer untouched) or when the
    // value does not fit (the buffer then holds as much as fits).
    int GetStringValue(const TRV_XmlElement* element, const char* name, const char* defaultValue, char* buffer,
                       uint32_t capacity);
    int GetStringProperty(const TRV_XmlElement* element, const char* name, const char* defaultValue, char* buffer,
                          uint32_t capacity);

    // Decimal numbers; "-1" reads as all bits set.
    int GetNumValue(const TRV_XmlElement* element, const char* name, uint32_t defaultValue, uint32_t* result);
    int GetNumValue(const TRV_XmlElement* element, const char* name, uint64_t defaultValue, uint64_t* result);
    int GetNumProperty(const TRV_XmlElement* element, const char* name, uint32_t defaultValue, uint32_t* result);
    int GetNumProperty(const TRV_XmlElement* element, const char* name, uint64_t defaultValue, uint64_t* result);

    // "yes", "no", "true", "false", "1", "0" in any letter case; result 1 or 0.
    int GetBoolValue(const TRV_XmlElement* element, const char* name, int32_t defaultValue, int32_t* result);
    int GetBoolProperty(const TRV_XmlElement* element, const char* name, int32_t defaultValue, int32_t* result);

    // Hexadecimal, with or without "0x", up to 8 digits.
    int GetHexProperty(const TRV_XmlElement* element, const char* name, uint32_t defaultValue, uint32_t* result);

    // A keyword of the table, in any letter case, gives its value.
    int GetEnumValue(const TRV_XmlElement* element, const char* name, const tagTRV_XML_ENUM* table,
                     uint32_t defaultValue, uint32_t* result);
    // required not 0: a missing attribute is an error (0) rather than the
    // default.
    int GetEnumProperty(const TRV_XmlElement* element, const char* name, const tagTRV_XML_ENUM* table,
                        uint32_t defaultValue, uint32_t* result, int32_t required);

    // Shared blocks of the operation settings, in the forms TRV_XmlExporter
    // writes them; name is the block's child element ("EXCLUDE", "REPORT").
    // A missing block gives 1 with the outputs untouched and *found 0;
    // found (may be null) is 1 when the block is there. A malformed block
    // gives 0 (reported at error level) with the outputs untouched.
    //
    // The excluded directories: the object's fields are replaced by one
    // field per "DIR" child (named by its text, empty value), in order; a
    // directory given twice is kept once. Any other child, or an empty
    // "DIR", is malformed.
    int GetExcludes(const TRV_XmlElement* element, const char* name, TRV_ConfigObj* excludeDirs,
                    int32_t* found = nullptr);
    // A report to save: the "FORMAT" and "MODE" attributes (decimal; each
    // keeps its value when absent), the "TITLE" attribute (kept when
    // absent) and the report file as the text. The three-value form reads
    // no mode.
    int GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format, uint32_t* mode, char* file,
                      uint32_t fileCapacity, char* title, uint32_t titleCapacity, int32_t* found = nullptr);
    int GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format, char* file,
                      uint32_t fileCapacity, char* title, uint32_t titleCapacity, int32_t* found = nullptr);
    // The two-value form reads no mode and no title.
    int GetReportData(const TRV_XmlElement* element, const char* name, uint32_t* format, char* file,
                      uint32_t fileCapacity, int32_t* found = nullptr);
    // A log: the log options from the block's attributes
    // (TRV_LogOptions::ImportXml; absent ones keep their values) and the
    // log's directory from its text.
    int GetLogData(const TRV_XmlElement* element, const char* name, TRV_LogOptions* options, char* directory,
                   uint32_t directoryCapacity, int32_t* found = nullptr);
    // An e-mail notification's options from the block's children (absent
    // ones keep their values).
    int GetEmailOptions(const TRV_XmlElement* element, const char* name, TRV_EmailOptions* options,
                        int32_t* found = nullptr);
};
