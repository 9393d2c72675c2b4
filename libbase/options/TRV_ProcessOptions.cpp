#include "options/TRV_ProcessOptions.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

enum class XmlForm { Number, YesNo, OverwriteMode };

constexpr const char* kProcessTag = "process";
constexpr const char* kProcessElement = "PROCESS";

const tagTRV_XML_ENUM kOverwriteModes[] = {{TRV_OVERWRITE_ALWAYS, "ALWAYS"},
                                           {TRV_OVERWRITE_SKIP, "SKIP"},
                                           {TRV_OVERWRITE_GEN_NAME, "GEN-NAME"},
                                           {TRV_OVERWRITE_IF_NEWER, "IF-NEWER"},
                                           {0, nullptr}};

// The "PROCESS" element to read: the element itself, or its first
// "PROCESS" child that holds child elements, else its first "PROCESS" child.
const TRV_XmlElement* FindProcessElement(const TRV_XmlElement* element)
{
    if (!element)
        return nullptr;
    if (strcmp(element->GetName(), kProcessElement) == 0)
        return element;
    const TRV_XmlElement* first = nullptr;
    for (auto* node = element->GetHead(); node; node = node->m_Next) {
        const TRV_XmlElement* child = node->m_Item;
        if (!child || strcmp(child->GetName(), kProcessElement) != 0)
            continue;
        if (child->Count() > 0)
            return child;
        if (!first)
            first = child;
    }
    return first;
}

// The upper-case form of a lower-case tag, as the parser hands names over.
std::string UpperTag(const char* tag)
{
    std::string upper = tag;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

}  // namespace

struct TRV_ProcessOptions::Member {
    const char* Key;  // configuration key
    const char* Tag;  // XML tag (lower case)
    uint32_t TRV_ProcessOptions::*Field;
    XmlForm Form;
    TRV_SettingRange Range;
};

namespace {

// The thread counts an operation may ask for: the option pages offer 1 to
// 128 (the engines cap what they start on their own).
constexpr TRV_SettingRange kThreads{1, 128};
constexpr TRV_SettingRange kAny{};

}  // namespace

const TRV_ProcessOptions::Member* TRV_ProcessOptions::GetMembers(size_t* count)
{
    static const Member kMembers[] = {
        {TRV_PROCESS_OVERWRITE_MODE, "overwrite-mode", &TRV_ProcessOptions::m_OverwriteMode, XmlForm::OverwriteMode,
         TRV_SettingRange{TRV_OVERWRITE_ALWAYS, TRV_OVERWRITE_IF_NEWER}},
        {TRV_PROCESS_STREAM_COUNT, "stream-count", &TRV_ProcessOptions::m_StreamCount, XmlForm::Number, kThreads},
        {TRV_PROCESS_DIR_SCAN_THREADS, "dir-scan-threads", &TRV_ProcessOptions::m_DirScanThreads, XmlForm::Number,
         kThreads},
        {TRV_PROCESS_DIR_SCAN_MODE, "dir-scan-mode", &TRV_ProcessOptions::m_DirScanMode, XmlForm::Number,
         TRV_SettingRange{0, 1}},
        {"FileDelay", "file-delay", &TRV_ProcessOptions::m_FileDelay, XmlForm::Number, kAny},
        {"BlockDelay", "block-delay", &TRV_ProcessOptions::m_BlockDelay, XmlForm::Number, kAny},
        {"RetryCount", "retry-count", &TRV_ProcessOptions::m_RetryCount, XmlForm::Number, kAny},
        {"RetryTimeOut", "retry-time-out", &TRV_ProcessOptions::m_RetryTimeOut, XmlForm::Number, kAny},
        {"MaxPendingTask", "max-pending-task", &TRV_ProcessOptions::m_MaxPendingTask, XmlForm::Number, kAny},
        {"MaxInputList", "max-input-list", &TRV_ProcessOptions::m_MaxInputList, XmlForm::Number, kAny},
        {"CopyMetaData", "copy-meta-data", &TRV_ProcessOptions::m_CopyMetaData, XmlForm::Number, kAny},
        {TRV_PROCESS_PERF_MODE, "perf-mode", &TRV_ProcessOptions::m_PerfMode, XmlForm::Number, TRV_SettingRange{0, 2}},
        {"WipeMode", "wipe-mode", &TRV_ProcessOptions::m_WipeMode, XmlForm::Number, kAny},
        {"DoWipe", "do-wipe", &TRV_ProcessOptions::m_DoWipe, XmlForm::YesNo, kAny},
        {"DoMove", "do-move", &TRV_ProcessOptions::m_DoMove, XmlForm::YesNo, kAny},
        {"CompressedCopy", "compressed-copy", &TRV_ProcessOptions::m_CompressedCopy, XmlForm::YesNo, kAny},
        {"AbortOnErrors", "abort-on-errors", &TRV_ProcessOptions::m_AbortOnErrors, XmlForm::YesNo, kAny},
        {"MaxErrors", "max-errors", &TRV_ProcessOptions::m_MaxErrors, XmlForm::Number, kAny},
        {"AbortTimeout", "abort-timeout", &TRV_ProcessOptions::m_AbortTimeout, XmlForm::Number, kAny},
        {TRV_PROCESS_ABORT_TIME_UNITS, "abort-time-units", &TRV_ProcessOptions::m_AbortTimeUnits, XmlForm::Number,
         TRV_SettingRange{0, 1}},
        {"AbortTimeValue", "abort-time-value", &TRV_ProcessOptions::m_AbortTimeValue, XmlForm::Number, kAny},
    };
    *count = sizeof(kMembers) / sizeof(kMembers[0]);
    return kMembers;
}

TRV_SettingRange TRV_ProcessOptions::GetRange(const char* key)
{
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; key && i < count; ++i) {
        if (strcmp(members[i].Key, key) == 0)
            return members[i].Range;
    }
    return kAny;
}

TRV_ProcessOptions::TRV_ProcessOptions()
{
    SetObjectValid(1);
}

TRV_ProcessOptions::~TRV_ProcessOptions() = default;

void TRV_ProcessOptions::SetShowProgress(uint32_t flag)
{
    if (flag)
        m_CopyMetaData |= TRV_COPY_META_SHOW_PROGRESS;
    else
        m_CopyMetaData &= ~TRV_COPY_META_SHOW_PROGRESS;
}

void TRV_ProcessOptions::SetDoVerify(uint32_t flag)
{
    if (flag)
        m_CopyMetaData |= TRV_COPY_META_VERIFY;
    else
        m_CopyMetaData &= ~TRV_COPY_META_VERIFY;
}

int TRV_ProcessOptions::AdminPermissionsRequired() const
{
    return m_CopyMetaData & (TRV_COPY_META_OWNER | TRV_COPY_META_DACL | TRV_COPY_META_SACL) ? 1 : 0;
}

int TRV_ProcessOptions::IsDefault() const
{
    const TRV_ProcessOptions defaults;
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        if (this->*members[i].Field != defaults.*members[i].Field)
            return 0;
    }
    return 1;
}

const char* TRV_ProcessOptions::GetOverwriteModeName() const
{
    switch (m_OverwriteMode) {
    case TRV_OVERWRITE_SKIP:
        return "SKIP";
    case TRV_OVERWRITE_GEN_NAME:
        return "GEN-NAME";
    case TRV_OVERWRITE_IF_NEWER:
        return "IF-NEWER";
    default:
        return "ALWAYS";
    }
}

int TRV_ProcessOptions::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::Serialize: invalid configuration object");
        return 0;
    }
    object->Clear();
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        if (!object->AddField(members[i].Key, this->*members[i].Field, 0))
            return 0;
    }
    return 1;
}

int TRV_ProcessOptions::Deserialize(const TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::Deserialize: invalid configuration object");
        return 0;
    }
    TRV_ProcessOptions read(*this);
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        const char* text = object->GetField(members[i].Key);
        if (!text)
            continue;
        if (!object->GetField(members[i].Key, &(read.*members[i].Field))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::Deserialize: invalid value of %s - %s",
                       members[i].Key, text);
            return 0;
        }
    }
    *this = read;
    return 1;
}

int TRV_ProcessOptions::SetContent(const TRV_ProcessOptions* other)
{
    if (!other)
        return 0;
    TRV_ConfigObj object("ProcessOptions", nullptr);
    return other->Serialize(&object) && Deserialize(&object) ? 1 : 0;
}

int TRV_ProcessOptions::ExportXml(TRV_XmlExporter* exporter, uint32_t level, uint32_t fields) const
{
    if (!exporter) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::ExportXml: invalid exporter");
        return 0;
    }
    if (!exporter->AddStartElement(level, kProcessTag))
        return 0;
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; i < count; ++i) {
        if (!(fields & (1u << i)))
            continue;
        uint32_t value = this->*members[i].Field;
        std::string text;
        switch (members[i].Form) {
        case XmlForm::Number:
            text = std::to_string(value);
            break;
        case XmlForm::YesNo:
            text = value ? "yes" : "no";
            break;
        case XmlForm::OverwriteMode:
            text = GetOverwriteModeName();
            break;
        }
        if (!exporter->AddElement(level + 1, members[i].Tag, text.c_str()))
            return 0;
    }
    return exporter->AddEndElement(level, kProcessTag);
}

int TRV_ProcessOptions::ImportXml(const TRV_XmlElement* element, int32_t resetMissing, int32_t failOnError)
{
    if (!element) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::ImportXml: invalid element");
        return 0;
    }
    const TRV_XmlElement* process = FindProcessElement(element);
    TRV_ProcessOptions read = resetMissing ? TRV_ProcessOptions() : *this;
    TRV_XmlImporter importer;
    size_t count = 0;
    const Member* members = GetMembers(&count);
    for (size_t i = 0; process && i < count; ++i) {
        const std::string name = UpperTag(members[i].Tag);
        TRV_XmlElement* child = nullptr;
        if (!process->GetElement(name.c_str(), &child))
            continue;  // missing: default or kept value
        uint32_t& field = read.*members[i].Field;
        const uint32_t kept = field;
        int ok = 1;
        switch (members[i].Form) {
        case XmlForm::Number:
            ok = importer.GetNumValue(process, name.c_str(), kept, &field);
            break;
        case XmlForm::YesNo: {
            int32_t flag = 0;
            ok = importer.GetBoolValue(process, name.c_str(), 0, &flag);
            field = static_cast<uint32_t>(flag);
            break;
        }
        case XmlForm::OverwriteMode:
            ok = importer.GetEnumValue(process, name.c_str(), kOverwriteModes, kept, &field);
            break;
        }
        if (!ok) {
            field = kept;
            if (failOnError) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::ImportXml: invalid value of %s", name.c_str());
                return 0;
            }
        }
    }
    *this = read;
    return 1;
}
