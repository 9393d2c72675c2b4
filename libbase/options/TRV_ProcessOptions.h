// How an operation processes its files: overwriting, streams, delays,
// retries, metadata copying, verification, wiping and abort conditions.
// Every operation's settings own one; plain values, copied field by field;
// not thread-safe (an engine reads its own copy).
//
// Stored form: in a configuration object (Serialize) one field per member
// under the member's name ("OverwriteMode", "StreamCount", "DirScanThreads",
// "DirScanMode", "FileDelay", "BlockDelay", "RetryCount", "RetryTimeOut",
// "MaxPendingTask", "MaxInputList", "CopyMetaData", "PerfMode", "WipeMode",
// "DoWipe", "DoMove", "CompressedCopy", "AbortOnErrors", "MaxErrors",
// "AbortTimeout", "AbortTimeUnits", "AbortTimeValue"), each a decimal
// number. In XML (ExportXml) the element "process" holds one child per
// member, tagged with the member's name in lower case with hyphens:
//   <process>
//     <overwrite-mode>ALWAYS</overwrite-mode>   ALWAYS, SKIP, GEN-NAME, IF-NEWER
//     <stream-count>1</stream-count>            numbers in decimal
//     <dir-scan-threads>, <dir-scan-mode>, <file-delay>, <block-delay>,
//     <retry-count>, <retry-time-out>, <max-pending-task>, <max-input-list>,
//     <copy-meta-data>, <perf-mode>, <wipe-mode>,
//     <do-wipe>no</do-wipe>                     do-wipe, do-move, compressed-copy
//     <do-move>, <compressed-copy>, <abort-on-errors>   and abort-on-errors: yes/no
//     <max-errors>, <abort-timeout>, <abort-time-units>, <abort-time-value>
//   </process>
// Units: delays in milliseconds, the retry time-out in seconds; the abort
// time value counts units of AbortTimeUnits (0 minutes, 1 hours).
#pragma once

#include <cstddef>
#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_XmlElement;
class TRV_XmlExporter;

// Overwrite modes: what to do when the target exists.
constexpr uint32_t TRV_OVERWRITE_ALWAYS = 0;
constexpr uint32_t TRV_OVERWRITE_SKIP = 1;
constexpr uint32_t TRV_OVERWRITE_GEN_NAME = 2;
constexpr uint32_t TRV_OVERWRITE_IF_NEWER = 3;

// Bits of CopyMetaData.
constexpr uint32_t TRV_COPY_META_ATTRIBUTES = 0x1;
constexpr uint32_t TRV_COPY_META_OWNER = 0x2;
constexpr uint32_t TRV_COPY_META_FILE_TIMES = 0x4;
constexpr uint32_t TRV_COPY_META_DACL = 0x8;
constexpr uint32_t TRV_COPY_META_SACL = 0x20;
constexpr uint32_t TRV_COPY_META_SHOW_PROGRESS = 0x40;
constexpr uint32_t TRV_COPY_META_VERIFY = 0x80;
constexpr uint32_t TRV_COPY_META_DIR_TIMES = 0x100;
constexpr uint32_t TRV_COPY_META_ALL = 0x2F;  // attributes, owner, times, DACL, SACL

// Keys of the members whose rows carry a range (RangeOf).
constexpr const char* TRV_PROCESS_OVERWRITE_MODE = "OverwriteMode";
constexpr const char* TRV_PROCESS_STREAM_COUNT = "StreamCount";
constexpr const char* TRV_PROCESS_DIR_SCAN_THREADS = "DirScanThreads";
constexpr const char* TRV_PROCESS_MAX_INPUT_LIST = "MaxInputList";
constexpr const char* TRV_PROCESS_DIR_SCAN_MODE = "DirScanMode";
constexpr const char* TRV_PROCESS_FILE_DELAY = "FileDelay";
constexpr const char* TRV_PROCESS_BLOCK_DELAY = "BlockDelay";
constexpr const char* TRV_PROCESS_PERF_MODE = "PerfMode";
constexpr const char* TRV_PROCESS_ABORT_TIME_UNITS = "AbortTimeUnits";

// Field selection of ExportXml: bit n writes the n-th member in the order
// of the stored form above (bit 0 OverwriteMode ... bit 20 AbortTimeValue).
constexpr uint32_t TRV_PROCESS_OPTIONS_XML_ALL = 0xFFFFFFFF;

class TRV_ProcessOptions : public TRV_Object {
public:
    // Defaults: overwrite always, 1 stream, 1 scan thread, scan mode 0, no
    // delays, no retries with a 60 s retry time-out, 1000 pending tasks,
    // 1000000 input-list entries, file times copied (0x4), full speed, no
    // wiping, moving or compression, no abort conditions.
    TRV_ProcessOptions();
    TRV_ProcessOptions(const TRV_ProcessOptions& other) = default;
    TRV_ProcessOptions& operator=(const TRV_ProcessOptions& other) = default;
    ~TRV_ProcessOptions() override;

    uint32_t GetOverwriteMode() const { return m_OverwriteMode; }
    void SetOverwriteMode(uint32_t value) { m_OverwriteMode = value; }
    uint32_t GetStreamCount() const { return m_StreamCount; }
    void SetStreamCount(uint32_t value) { m_StreamCount = value; }
    uint32_t GetDirScanThreads() const { return m_DirScanThreads; }
    void SetDirScanThreads(uint32_t value) { m_DirScanThreads = value; }
    uint32_t GetDirScanMode() const { return m_DirScanMode; }
    void SetDirScanMode(uint32_t value) { m_DirScanMode = value; }
    uint32_t GetFileDelay() const { return m_FileDelay; }
    void SetFileDelay(uint32_t value) { m_FileDelay = value; }
    uint32_t GetBlockDelay() const { return m_BlockDelay; }
    void SetBlockDelay(uint32_t value) { m_BlockDelay = value; }
    uint32_t GetRetryCount() const { return m_RetryCount; }
    void SetRetryCount(uint32_t value) { m_RetryCount = value; }
    uint32_t GetRetryTimeOut() const { return m_RetryTimeOut; }
    void SetRetryTimeOut(uint32_t value) { m_RetryTimeOut = value; }
    uint32_t GetMaxPendingTask() const { return m_MaxPendingTask; }
    void SetMaxPendingTask(uint32_t value) { m_MaxPendingTask = value; }
    uint32_t GetMaxInputList() const { return m_MaxInputList; }
    void SetMaxInputList(uint32_t value) { m_MaxInputList = value; }
    uint32_t GetCopyMetaData() const { return m_CopyMetaData; }
    void SetCopyMetaData(uint32_t value) { m_CopyMetaData = value; }
    uint32_t GetPerfMode() const { return m_PerfMode; }
    void SetPerfMode(uint32_t value) { m_PerfMode = value; }
    uint32_t GetWipeMode() const { return m_WipeMode; }
    void SetWipeMode(uint32_t value) { m_WipeMode = value; }
    uint32_t GetDoWipe() const { return m_DoWipe; }
    void SetDoWipe(uint32_t value) { m_DoWipe = value; }
    uint32_t GetDoMove() const { return m_DoMove; }
    void SetDoMove(uint32_t value) { m_DoMove = value; }
    uint32_t GetCompressedCopy() const { return m_CompressedCopy; }
    uint32_t IsCompressedCopy() const { return m_CompressedCopy; }
    void SetCompressedCopy(uint32_t value) { m_CompressedCopy = value; }
    uint32_t GetAbortOnErrors() const { return m_AbortOnErrors; }
    void SetAbortOnErrors(uint32_t value) { m_AbortOnErrors = value; }
    uint32_t GetMaxErrors() const { return m_MaxErrors; }
    void SetMaxErrors(uint32_t value) { m_MaxErrors = value; }
    uint32_t GetAbortTimeout() const { return m_AbortTimeout; }
    void SetAbortTimeout(uint32_t value) { m_AbortTimeout = value; }
    uint32_t GetAbortTimeUnits() const { return m_AbortTimeUnits; }
    void SetAbortTimeUnits(uint32_t value) { m_AbortTimeUnits = value; }
    uint32_t GetAbortTimeValue() const { return m_AbortTimeValue; }
    void SetAbortTimeValue(uint32_t value) { m_AbortTimeValue = value; }

    // Bit 0x40 (show progress) and bit 0x80 (verify after copy) of
    // CopyMetaData: the getters give the bit, the setters set it for a
    // non-zero flag and clear it for 0, the other bits kept.
    uint32_t GetShowProgress() const { return m_CopyMetaData & TRV_COPY_META_SHOW_PROGRESS; }
    void SetShowProgress(uint32_t flag);
    uint32_t GetDoVerify() const { return m_CopyMetaData & TRV_COPY_META_VERIFY; }
    void SetDoVerify(uint32_t flag);
    // Sets the bits in CopyMetaData.
    void AddMetaDataFlags(uint32_t bits) { m_CopyMetaData |= bits; }
    // 1 when owner, DACL or SACL copying is asked for (these need root).
    int AdminPermissionsRequired() const;
    // 1 when every member has its default value: what an import of a
    // settings body without a "process" element gives.
    int IsDefault() const;
    // "SKIP" 1, "GEN-NAME" 2, "IF-NEWER" 3, "ALWAYS" 0 and any other value.
    const char* GetOverwriteModeName() const;

    // Writes every member into the object (its fields are replaced). 1, or
    // 0 for a null object or when a field cannot be added.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the members present in the object; absent ones keep their
    // values. A value that is not a 32-bit number fails with a report,
    // the options unchanged. 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);
    // Makes this a copy of other through a configuration object.
    int SetContent(const TRV_ProcessOptions* other);

    // Writes the "process" element at the level, with the members selected
    // by fields (see TRV_PROCESS_OPTIONS_XML_ALL). 0 for a null exporter or
    // when a line cannot be added.
    int ExportXml(TRV_XmlExporter* exporter, uint32_t level, uint32_t fields) const;
    // Reads the members from a "PROCESS" element: the element itself when it
    // is named so, otherwise its "PROCESS" child (the first that holds
    // child elements, as a settings element may also carry a "PROCESS"
    // value of its own); none found reads as an empty element.
    // resetMissing: members without an element take the defaults (else
    // they keep their values). failOnError: a malformed value or unknown
    // keyword fails the import with the options unchanged (else that member
    // takes its default or kept value and the import goes on). Callers
    // importing command XML pass 1 and 1.
    int ImportXml(const TRV_XmlElement* element, int32_t resetMissing, int32_t failOnError);

    // The range of the member stored under the key, from its row (streams
    // 1 to 128, scan threads 1 to 32, the modes by their values, the delays,
    // retries and limits as the pages offer them); the whole 32-bit range
    // for a key without one.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table behind the stored forms (TRV_SettingsTable.h), in
    // the .cpp file.
    struct Table;

    uint32_t m_OverwriteMode = 0;
    uint32_t m_StreamCount = 0;
    uint32_t m_DirScanThreads = 0;
    uint32_t m_DirScanMode = 0;
    uint32_t m_FileDelay = 0;
    uint32_t m_BlockDelay = 0;
    uint32_t m_RetryCount = 0;
    uint32_t m_RetryTimeOut = 0;
    uint32_t m_MaxPendingTask = 0;
    uint32_t m_MaxInputList = 0;
    uint32_t m_CopyMetaData = 0;
    uint32_t m_PerfMode = 0;
    uint32_t m_WipeMode = 0;
    uint32_t m_DoWipe = 0;
    uint32_t m_DoMove = 0;
    uint32_t m_CompressedCopy = 0;
    uint32_t m_AbortOnErrors = 0;
    uint32_t m_MaxErrors = 0;
    uint32_t m_AbortTimeout = 0;
    uint32_t m_AbortTimeUnits = 0;
    uint32_t m_AbortTimeValue = 0;
};
