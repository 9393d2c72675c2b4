#include "options/TRV_ProcessOptions.h"

#include <cinttypes>

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_SettingsTable.h"
#include "core/TRV_Reporter.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"
#include "xml/TRV_XmlImporter.h"

namespace {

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

}  // namespace

// The members in the stored order, each an element of the "process"
// element (the overwrite mode as its name, the one text form); the bit of a
// row in ExportXml's field selection is its place here. Each ranged row's
// range is what the option pages offer (and the utility takes); the thread
// counts are those an operation may ask for (the engines cap what they
// start on their own).
struct TRV_ProcessOptions::Table {
    using Row = TRV_SettingRow<TRV_ProcessOptions>;
    using M = TRV_ProcessOptions;
    using X = TRV_SettingXml;
    inline static const Row kRows[] = {
        Row::Num(TRV_PROCESS_OVERWRITE_MODE, &M::m_OverwriteMode, TRV_OVERWRITE_ALWAYS)
            .InXml("overwrite-mode", X::Text)
            .Within(TRV_OVERWRITE_ALWAYS, TRV_OVERWRITE_IF_NEWER),
        Row::Num(TRV_PROCESS_STREAM_COUNT, &M::m_StreamCount, 1).InXml("stream-count", X::Number).Within(1, 128),
        // The product's most scan threads: the pages offer them, the
        // utility's "-scan_threads" and "-scanners" take them.
        Row::Num(TRV_PROCESS_DIR_SCAN_THREADS, &M::m_DirScanThreads, 1)
            .InXml("dir-scan-threads", X::Number)
            .Within(1, 32),
        Row::Num(TRV_PROCESS_DIR_SCAN_MODE, &M::m_DirScanMode, 0).InXml("dir-scan-mode", X::Number).Within(0, 1),
        Row::Num("FileDelay", &M::m_FileDelay, 0).InXml("file-delay", X::Number).Within(0, 100),
        Row::Num("BlockDelay", &M::m_BlockDelay, 0).InXml("block-delay", X::Number).Within(0, 100),
        Row::Num("RetryCount", &M::m_RetryCount, 0).InXml("retry-count", X::Number).Within(0, 10),
        Row::Num("RetryTimeOut", &M::m_RetryTimeOut, 60).InXml("retry-time-out", X::Number).Within(0, 3600),
        Row::Num("MaxPendingTask", &M::m_MaxPendingTask, 1000)
            .InXml("max-pending-task", X::Number)
            .Within(1000, 100000),
        Row::Num(TRV_PROCESS_MAX_INPUT_LIST, &M::m_MaxInputList, 1000000)
            .InXml("max-input-list", X::Number)
            .Within(1, 1000000),
        Row::Num("CopyMetaData", &M::m_CopyMetaData, TRV_COPY_META_FILE_TIMES).InXml("copy-meta-data", X::Number),
        Row::Num(TRV_PROCESS_PERF_MODE, &M::m_PerfMode, 0)
            .InXml("perf-mode", X::Number)
            .Within(0, 2)
            .Refused("performance mode"),
        Row::Num("WipeMode", &M::m_WipeMode, 0).InXml("wipe-mode", X::Number),
        Row::Num("DoWipe", &M::m_DoWipe, 0).InXml("do-wipe", X::YesNo),
        Row::Num("DoMove", &M::m_DoMove, 0).InXml("do-move", X::YesNo),
        Row::Num("CompressedCopy", &M::m_CompressedCopy, 0).InXml("compressed-copy", X::YesNo),
        Row::Num("AbortOnErrors", &M::m_AbortOnErrors, 0).InXml("abort-on-errors", X::YesNo),
        Row::Num("MaxErrors", &M::m_MaxErrors, 0).InXml("max-errors", X::Number),
        Row::Num("AbortTimeout", &M::m_AbortTimeout, 0).InXml("abort-timeout", X::Number),
        Row::Num(TRV_PROCESS_ABORT_TIME_UNITS, &M::m_AbortTimeUnits, 0).InXml("abort-time-units", X::Number).Within(0, 1),
        Row::Num("AbortTimeValue", &M::m_AbortTimeValue, 0).InXml("abort-time-value", X::Number),
    };

    // Every row's member is a 32-bit number.
    static uint32_t& Value(M& options, const Row& row) { return options.*std::get<uint32_t M::*>(row.Field); }
    static uint32_t Value(const M& options, const Row& row) { return options.*std::get<uint32_t M::*>(row.Field); }
};

TRV_SettingRange TRV_ProcessOptions::RangeOf(const char* key)
{
    return TRV_Settings::RangeOf(Table::kRows, key);
}

TRV_ProcessOptions::TRV_ProcessOptions()
{
    TRV_Settings::ApplyDefaults(this, Table::kRows);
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
    for (const Table::Row& row : Table::kRows) {
        if (Table::Value(*this, row) != Table::Value(defaults, row))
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
    return TRV_Settings::Write(*this, Table::kRows, object, 0);
}

int TRV_ProcessOptions::Deserialize(const TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::Deserialize: invalid configuration object");
        return 0;
    }
    TRV_ProcessOptions read(*this);
    if (!TRV_Settings::ReadRecord(&read, Table::kRows, object, {"TRV_ProcessOptions::Deserialize", true}))
        return 0;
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
    uint32_t bit = 1;
    for (const Table::Row& row : Table::kRows) {
        const bool selected = (fields & bit) != 0;
        bit <<= 1;
        if (!selected)
            continue;
        uint32_t value = Table::Value(*this, row);
        std::string text;
        switch (row.Xml) {
        case TRV_SettingXml::YesNo:
            text = value ? "yes" : "no";
            break;
        case TRV_SettingXml::Text:
            text = GetOverwriteModeName();
            break;
        default:
            text = std::to_string(value);
            break;
        }
        if (!exporter->AddElement(level + 1, row.XmlTag, text.c_str()))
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
    for (const Table::Row& row : Table::kRows) {
        if (!process)
            break;
        char name[64];
        TRV_Settings::XmlName(row.XmlTag, name, sizeof(name));
        TRV_XmlElement* child = nullptr;
        if (!process->GetElement(name, &child))
            continue;  // missing: default or kept value
        uint32_t& field = Table::Value(read, row);
        const uint32_t kept = field;
        int ok = 1;
        switch (row.Xml) {
        case TRV_SettingXml::YesNo: {
            int32_t flag = 0;
            ok = importer.GetBoolValue(process, name, 0, &flag);
            field = static_cast<uint32_t>(flag);
            break;
        }
        case TRV_SettingXml::Text:
            ok = importer.GetEnumValue(process, name, kOverwriteModes, kept, &field);
            break;
        default:
            ok = importer.GetNumValue(process, name, kept, &field);
            break;
        }
        if (!ok) {
            field = kept;
            if (failOnError) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::ImportXml: invalid value of %s", name);
                return 0;
            }
        } else if (failOnError && row.Range.Refused && !row.Range.Holds(field)) {
            // A value no run takes (a performance mode of 3) fails the
            // command's file here, as its run would.
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ProcessOptions::ImportXml: Invalid %s - %" PRIu32, row.Range.Refused,
                       field);
            return 0;
        }
    }
    *this = read;
    return 1;
}
