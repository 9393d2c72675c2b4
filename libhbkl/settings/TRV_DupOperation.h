// TRV_DupOperation: the settings of a duplicate files search - the
// signature that proves files equal, the limit on duplicate sets, the
// report to save, and the duplicate actions (which file of a set is the
// original and what is done with the others). Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the duplicates engine
// from its own copy.
//
// Stored form: the rows of its settings table in the .cpp file, the base
// part (TRV_Operation) and a child "ActionList" (the duplicate actions).
//
// Command XML body:
//   <signature>SHA256</signature>           SHA256, SHA1, MD5, BLAKE2S, BLAKE2B, SHA512
//   <sets>100000</sets>
//   <report-label>Duplicate Files</report-label>
//   <report format='0' mode='1' title='...'>file</report>   (when the report is saved)
//   <show-users>yes</show-users>            (only when set)
//   <actions mode='SELECT'>...</actions>    (when there are duplicate actions)
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <process>...</process>                  (always)
//   <exclude>...</exclude>                  (when directories are excluded)
// The process mode has no XML form.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/actions/TRV_DupActionList.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_DupOperation : public TRV_Operation {
public:
    // The base defaults; process mode all bits set, SHA-256, 100000 sets, no
    // report saved (HTML, mode 1, no file, "Duplicate Files Report"), the
    // label "Duplicate Files", no owners, no duplicate actions.
    explicit TRV_DupOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs too); the copy owns its own lists.
    TRV_DupOperation(const TRV_DupOperation& other);
    TRV_DupOperation& operator=(const TRV_DupOperation& other);
    ~TRV_DupOperation() override;

    // The values a new command starts from: SHA-256, 100000 sets, the label
    // "Duplicate Files", no owners, one stream, two directory scan threads,
    // and the platform's system directories (/proc, /sys, /dev, those that
    // exist) as the only excluded directories. The process mode, the report
    // and the duplicate actions stay. 1.
    int InitDefaultOptions();
    // The ten keys, the base part and the action list. 0 (reported) for a
    // null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present, the base part and, when present, the action
    // list. A signature type outside its table, or a part that cannot be
    // read, fails with a report and leaves the settings unchanged. 0 for a
    // null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: absent elements take the import defaults
    // (SHA-256, 1000 sets, the label "Duplicate Files", no owners, no
    // report saved, no excluded directories, no rules, default process
    // options, no duplicate actions). On a failure (reported) the settings
    // are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs excepted) through a
    // configuration object "DupOperation".
    int SetContent(const TRV_DupOperation* other);

    uint32_t GetProcessMode() const { return m_ProcessMode; }
    void SetProcessMode(uint32_t processMode) { m_ProcessMode = processMode; }
    uint32_t GetSignatureType() const { return m_SignatureType; }
    void SetSignatureType(uint32_t signatureType) { m_SignatureType = signatureType; }
    uint32_t GetMaxDupFileSet() const { return m_MaxDupFileSet; }
    void SetMaxDupFileSet(uint32_t maxDupFileSet) { m_MaxDupFileSet = maxDupFileSet; }
    int32_t GetSaveReport() const { return m_SaveReport; }
    void SetSaveReport(int32_t saveReport) { m_SaveReport = saveReport; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    void SetReportFormat(uint32_t reportFormat) { m_ReportFormat = reportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    void SetReportMode(uint32_t reportMode) { m_ReportMode = reportMode; }
    // Text setters copy at most the member's size less one (the report file
    // 4095 bytes, the title and label 259; null: the empty text); 0 when cut.
    const char* GetReportFile() const { return m_ReportFile; }
    int SetReportFile(const char* reportFile);
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    const char* GetReportLabel() const { return m_ReportLabel; }
    int SetReportLabel(const char* reportLabel);
    int32_t GetProcessUserNames() const { return m_ProcessUserNames; }
    void SetProcessUserNames(int32_t processUserNames) { m_ProcessUserNames = processUserNames; }

    TRV_DupActionList* GetActionList() { return &m_ActionList; }
    const TRV_DupActionList* GetActionList() const { return &m_ActionList; }
    uint32_t GetActionCount() const { return m_ActionList.Count(); }
    uint32_t GetActionsMode() const { return m_ActionList.GetActionsMode(); }
    void SetActionsMode(uint32_t actionsMode) { m_ActionList.SetActionsMode(actionsMode); }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    uint32_t m_ProcessMode;
    uint32_t m_SignatureType;
    uint32_t m_MaxDupFileSet;
    int32_t m_SaveReport;
    uint32_t m_ReportFormat;
    uint32_t m_ReportMode;
    char m_ReportFile[TRV_MAX_PATH];
    char m_ReportTitle[TRV_MAX_NAME];
    char m_ReportLabel[TRV_MAX_NAME];
    int32_t m_ProcessUserNames;
    TRV_DupActionList m_ActionList;
};
