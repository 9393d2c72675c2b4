// The form of an e-mail notification: subject, report format and content
// flags, and which formats and contents its owner offers. Operations own
// one per notification; plain values, copied field by field; not
// thread-safe.
//
// Stored form: in a configuration object (Serialize) a child object of the
// caller's name holding "Subject" (text), "Format", "Flags",
// "SupportedFlags" and "SupportedFormats" (decimal numbers). In XML
// (ExportXml) an element of the caller's name holding the user's choices:
//   <error-notifications-options>
//     <subject>...</subject>
//     <format>0</format>
//     <flags>3</flags>
//   </error-notifications-options>
// The supported formats and flags are the owner's (its constructor's) and
// are not read from XML.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Report format codes of notifications.
constexpr uint32_t TRV_EMAIL_FORMAT_HTML = 0;
constexpr uint32_t TRV_EMAIL_FORMAT_TEXT = 1;
constexpr uint32_t TRV_EMAIL_FORMAT_PDF = 6;

// Content flags.
constexpr uint32_t TRV_EMAIL_INCLUDE_SUMMARY = 1;
constexpr uint32_t TRV_EMAIL_INCLUDE_ERRORS = 2;
constexpr uint32_t TRV_EMAIL_INCLUDE_HISTORY = 4;

class TRV_EmailOptions : public TRV_Object {
public:
    // supportedFormats presets SupportedFormats (bit n: format code n is
    // offered), supportedFlags presets SupportedFlags and the chosen Flags
    // (every offered content is included), format presets Format. The
    // configuration classes pass 3, 3, 0: HTML and text offered, summary
    // and error list offered and included, HTML chosen. The subject starts
    // empty (the sender's default subject).
    TRV_EmailOptions(uint32_t supportedFormats = 3, uint32_t supportedFlags = 3, uint32_t format = 0);
    TRV_EmailOptions(const TRV_EmailOptions& other) = default;
    TRV_EmailOptions& operator=(const TRV_EmailOptions& other) = default;
    ~TRV_EmailOptions() override;

    const char* GetSubject() const { return m_Subject; }
    // Copies at most 259 bytes; 0 when the subject was cut.
    int SetSubject(const char* subject);
    uint32_t GetFormat() const { return m_Format; }
    void SetFormat(uint32_t value) { m_Format = value; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t value) { m_Flags = value; }
    uint32_t GetSupportedFlags() const { return m_SupportedFlags; }
    void SetSupportedFlags(uint32_t value) { m_SupportedFlags = value; }
    uint32_t GetSupportedFormats() const { return m_SupportedFormats; }
    void SetSupportedFormats(uint32_t value) { m_SupportedFormats = value; }

    // Bit (format modulo 32) of SupportedFormats: non-zero when offered.
    uint32_t IsFormatSupported(uint32_t format) const { return m_SupportedFormats & (1u << (format % 32)); }

    // Replaces the parent's child of that name with a new child holding
    // every field. 0 for a null parent or name, or when a field cannot be
    // added.
    int Serialize(TRV_ConfigObj* parent, const char* name) const;
    // Reads the fields present in the parent's child of that name (absent
    // ones keep their values). 0 when there is no such child, or (reported)
    // when a number is malformed; the options are then unchanged.
    int Deserialize(const TRV_ConfigObj* parent, const char* name);
    // Makes this a copy of other through a configuration object.
    int SetContent(const TRV_EmailOptions* other);

    // Writes the element of that name (a lower-case XML name) at the level.
    int ExportXml(TRV_XmlExporter* exporter, uint32_t level, const char* name) const;
    // Reads subject, format and flags from the element (as the parser hands
    // it over, upper-case child names); absent ones keep their values. 0
    // (reported) for a malformed number; the options are then unchanged.
    int ImportXml(const TRV_XmlElement* element);

private:
    char m_Subject[TRV_MAX_NAME] = {};
    uint32_t m_Format;
    uint32_t m_Flags;
    uint32_t m_SupportedFlags;
    uint32_t m_SupportedFormats;
};
