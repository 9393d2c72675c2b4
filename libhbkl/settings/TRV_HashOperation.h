// TRV_HashOperation: the settings of a hash signatures report - the
// signature type, the report to save, and its own process options and
// file-matching rules. It stands alone (no inputs, excluded directories or
// saved-command identity of its own). Owned by whoever made it, read by the
// hashing engine from its own copy; one thread at a time.
//
// Stored form: the rows of its settings table in the .cpp file (the
// process options and rules as the children "ProcessOptions" and "Rules").
//
// Command XML body:
//   <signature>SHA256</signature>               SHA256, SHA1, MD5, SHA512
//   <report format='2' title='...'>file</report>   (when the report is saved)
//   <process>...</process>
//   <rules logic='AND'>...</rules>              (when there are rules)
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "options/TRV_ProcessOptions.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_Command;
class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_HashOperation : public TRV_Object {
public:
    // SHA-256, no report saved (format 0, no file, no title), the
    // platform's process options, no rules. The user configuration (may be
    // null) builds the rule factories.
    explicit TRV_HashOperation(TRV_HbkConfigUser* userConfig);
    // Copies through SetContent (the rules are the copy's own).
    TRV_HashOperation(const TRV_HashOperation& other);
    TRV_HashOperation& operator=(const TRV_HashOperation& other);
    ~TRV_HashOperation() override;

    // SHA-256 and one stream; the report and the rules stay. 1.
    int InitDefaultOptions();
    // Empties the object, then writes the five keys and the children
    // "ProcessOptions" and "Rules". 0 for a null object or when a part
    // cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (texts cut to their capacity) and, when
    // present, the children "ProcessOptions" and "Rules". A signature type
    // outside its table, or a part that cannot be read, fails with a report
    // and leaves the settings unchanged. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body (the command being imported is not used):
    // absent elements take the import defaults (SHA-256, no report saved,
    // no rules, default process options). On a failure (reported) the
    // settings are unchanged.
    int ImportXml(TRV_Command* command, TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other through a configuration object
    // "HashOperation".
    int SetContent(const TRV_HashOperation* other);

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    void SetSignatureType(uint32_t signatureType) { m_SignatureType = signatureType; }
    int32_t GetSaveReport() const { return m_SaveReport; }
    void SetSaveReport(int32_t saveReport) { m_SaveReport = saveReport; }
    // The report format code.
    uint32_t GetReportType() const { return m_ReportType; }
    void SetReportType(uint32_t reportType) { m_ReportType = reportType; }
    // Text setters copy at most 4095 bytes (null: the empty text); 0 when cut.
    const char* GetReportFile() const { return m_ReportFile; }
    int SetReportFile(const char* reportFile);
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    TRV_ProcessOptions* GetProcessOptions() { return &m_ProcessOptions; }
    const TRV_ProcessOptions* GetProcessOptions() const { return &m_ProcessOptions; }
    TRV_SearchRuleList* GetSearchRules() { return &m_Rules; }
    const TRV_SearchRuleList* GetSearchRules() const { return &m_Rules; }

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_SignatureType;
    int32_t m_SaveReport;
    uint32_t m_ReportType;
    char m_ReportFile[TRV_MAX_PATH];
    char m_ReportTitle[TRV_MAX_PATH];
    TRV_ProcessOptions m_ProcessOptions;
    TRV_SearchRuleList m_Rules;
};
