// TRV_SearchRuleExif: the EXIF rule, one EXIF tag of a JPEG image (files
// with the extension JPG, JPEG or JPE) compared with a text: equals,
// begins with, contains or ends with it (case matters), or the negation.
// An image without the tag, any other file and a directory item never
// match. Made by the rule factory with the user configuration and owned by
// the list that holds it; it owns its value and its EXIF reader.
//
// Init makes the reader; the reader keeps no state between files, so after
// Init one rule may serve several threads at once.
#pragma once

#include <cstdint>
#include <memory>

#include "rules/TRV_SearchRule.h"

class TRV_ConfigObj;
class TRV_ExifReader;
class TRV_HbkConfigUser;

// Tag text read from an image: at most this many bytes with the terminator.
constexpr uint32_t TRV_EXIF_VALUE_SIZE = 4096;

class TRV_SearchRuleExif : public TRV_SearchRule {
public:
    explicit TRV_SearchRuleExif(TRV_HbkConfigUser* userConfig);
    ~TRV_SearchRuleExif() override;

    // "EXIF Tag %lX (%s) %s: %s": the tag in hexadecimal, its display
    // name, the operator's text and the value.
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Makes the EXIF reader.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    // Base fields, "Op", "Tag" and "Value" (when there is one).
    int Serialize(TRV_ConfigObj* object) const override;
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // "<exif tag='9003' op='BW'>value</exif>" (op only when not 0).
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Frees the old value and stores a copy as given; an absent or empty
    // text leaves no value. 0 when memory runs out.
    int SetValue(const char* value);
    const char* GetValue() const { return m_Value; }
    // 1 when the tag's text satisfies the positive form of the operator
    // against the value (0/7 equal, 8/9 begins with, 10/11 contains, 12/13
    // ends with); 0 otherwise and for another operator (reported).
    int CheckValue(const char* tagText) const;

    uint32_t GetTag() const { return m_Tag; }
    void SetTag(uint32_t tag) { m_Tag = tag; }
    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

    // The table of tag display names for descriptions: a configuration
    // object with one field per tag, named by the tag's name and holding
    // its number in decimal (the user configuration's "ExifTags"); not
    // owned. Without one every tag is described as "Unknown".
    void SetExifTags(const TRV_ConfigObj* tags) { m_ExifTags = tags; }
    const TRV_ConfigObj* GetExifTags() const { return m_ExifTags; }
    // The name of the first field of the table whose decimal value is the
    // tag; "Unknown" when there is none (or no table).
    static const char* GetTagDisplayName(const TRV_ConfigObj* tags, uint32_t tag);
    // 1 for the extensions of JPEG files: JPG, JPEG and JPE (upper case, as
    // file tasks hold them).
    static int IsJpegExtension(const char* extension);

private:
    TRV_HbkConfigUser* m_UserConfig;
    std::unique_ptr<TRV_ExifReader> m_Reader;
    uint32_t m_Operator;
    uint32_t m_Tag;
    char* m_Value;
    const TRV_ConfigObj* m_ExifTags = nullptr;
};
