// TRV_FimOperation: the settings of a "File Integrity Monitoring" command,
// which records the state of every file under its inputs (a signature data
// file, the baseline) and later verifies the files against it: what is
// compared, the signature algorithm, an early stop after many changes, when
// the baseline was last updated, the report title, and the actions run
// after a verification that found changes. Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the integrity engine from
// its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, the base
// part (TRV_Operation), and a child "ActionList" (the integrity actions).
//
// Command XML body:
//   <flags>4294967231</flags>
//   <signature>SHA256</signature>
//   <max-change>1000</max-change>           (only when the stop is on)
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <process>...</process>                  (when not the defaults)
//   <exclude>...</exclude>                  (when directories are excluded)
//   <actions>...</actions>                  (when there are actions)
// The signature and the early stop are read back too, so that a command
// moved as XML verifies with the algorithm its baseline was built with.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/actions/TRV_FimActionList.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Monitor flags: what a verification compares.
constexpr uint32_t TRV_FIM_MONITOR_SIGNATURE = 0x1;
constexpr uint32_t TRV_FIM_MONITOR_SIZE = 0x2;
constexpr uint32_t TRV_FIM_MONITOR_CREATION_DATE = 0x4;
constexpr uint32_t TRV_FIM_MONITOR_MODIFICATION_DATE = 0x8;
constexpr uint32_t TRV_FIM_MONITOR_ATTRIBUTES = 0x10;
constexpr uint32_t TRV_FIM_MONITOR_OWNER = 0x20;
constexpr uint32_t TRV_FIM_MONITOR_NEW_FILES = 0x40;
// Every kind but new files: what a new monitor compares.
constexpr uint32_t TRV_FIM_MONITOR_DEFAULT = 0xFFFFFFBF;

class TRV_FimOperation : public TRV_Operation {
public:
    // The base defaults; every kind but new files, SHA-256, no early stop
    // (1000 changes when turned on), no baseline date, "File Integrity
    // Monitor Report", no actions.
    explicit TRV_FimOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_FimOperation(const TRV_FimOperation& other);
    TRV_FimOperation& operator=(const TRV_FimOperation& other);
    ~TRV_FimOperation() override;

    // The values a new command starts from: the construction values of this
    // class, one stream and one directory scan thread, no excluded
    // directories, no actions. 1.
    int InitDefaultOptions();
    // The seven keys, the base part and the child "ActionList". 0 (reported)
    // for a null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present, the base part and the actions (none without a
    // child "ActionList"). A signature type that is not offered, or a part
    // that cannot be read, fails with a report and leaves the settings
    // unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "FLAGS" (all bits when absent), "SIGNATURE"
    // (SHA-256), "MAX-CHANGE" (turns the early stop on; off when absent),
    // "EXCLUDE", "RULES", "PROCESS" and "ACTIONS" (none when absent). On a
    // failure (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "FimOperation".
    int SetContent(const TRV_FimOperation* other);

    // Stores the current local date and time as the baseline's. 1.
    int UpdateSignDate();
    // The signature data file of a command: "<data directory>/fim/NNNN.bin"
    // with the id in decimal, at least four digits, zero-padded. The "fim"
    // directory is made when missing ("Cannot create FIM directory - %s"
    // and 0 when it cannot be). 0 without a user configuration or when the
    // name does not fit.
    static int BuildDataFileName(const TRV_HbkConfigUser* userConfig, uint32_t commandId, char* buffer,
                                 uint32_t length);
    // 1 for the signature types an integrity monitor offers (SHA-256, SHA-1,
    // MD5, BLAKE2s, BLAKE2b, SHA-512).
    static int IsSignatureOffered(uint32_t signatureType);

    uint32_t GetMonitorFlags() const { return m_MonitorFlags; }
    void SetMonitorFlags(uint32_t monitorFlags) { m_MonitorFlags = monitorFlags; }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    void SetSignatureType(uint32_t signatureType) { m_SignatureType = signatureType; }
    int32_t GetUseMaxChange() const { return m_UseMaxChange; }
    void SetUseMaxChange(int32_t useMaxChange) { m_UseMaxChange = useMaxChange; }
    uint32_t GetMaxChange() const { return m_MaxChange; }
    void SetMaxChange(uint32_t maxChange) { m_MaxChange = maxChange; }
    const char* GetSignDate() const { return m_SignDate; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetSignDate(const char* signDate);
    const char* GetSignTime() const { return m_SignTime; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetSignTime(const char* signTime);
    const char* GetReportTitle() const { return m_ReportTitle; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetReportTitle(const char* reportTitle);
    TRV_FimActionList* GetActionList() { return &m_ActionList; }
    const TRV_FimActionList* GetActionList() const { return &m_ActionList; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_MonitorFlags;
    uint32_t m_SignatureType;
    int32_t m_UseMaxChange;
    uint32_t m_MaxChange;
    char m_SignDate[TRV_MAX_NAME];
    char m_SignTime[TRV_MAX_NAME];
    char m_ReportTitle[TRV_MAX_NAME];
    TRV_FimActionList m_ActionList;
};
