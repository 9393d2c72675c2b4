// TRV_CmpOperation: the settings of a directory comparison - the source and
// destination trees, what is compared (TRV_CMP_* flags), the signature that
// compares file contents, how many changes are kept, the report title and
// the compare actions (TRV_CmpActionList). Follows the pattern of
// TRV_Operation; owned by whoever made it, read by the compare engine from
// its own copy.
//
// Stored form: the base part (TRV_Operation), then the rows of its settings
// table in the .cpp file and a child "ActionList".
//
// Command XML body:
//   <source>/srv/a</source>                 required
//   <dest>/srv/b</dest>                     required
//   <cflags>14415</cflags>                  the compare flags in decimal
//   <fcmode>0</fcmode>                      signature type code
//   <max-change>1000</max-change>
//   <report-title>Compare Directories Report</report-title>
//   <recursive>yes</recursive>
//   <exclude>...</exclude>                  (when directories are excluded)
//   <rules logic='AND'>...</rules>          (when there are rules)
//   <process>...</process>                  (when not the defaults)
//   <actions>...</actions>                  (when there are actions)
//
// The class has a command name of its own (GetCommandName/SetCommandName
// here hide the base's saved-command name); it is not stored.
#pragma once

#include <cstdint>

#include "configobj/TRV_SettingRange.h"
#include "core/TRV_Types.h"
#include "settings/actions/TRV_CmpActionList.h"
#include "settings/TRV_Operation.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Compare flags of a new comparison: DIRS, DEXT, FEXT, SIZE, MDATE, RDIRS,
// FAERRS and DAERRS.
constexpr uint32_t TRV_CMP_DEFAULT_FLAGS = 0x384F;

class TRV_CmpOperation : public TRV_Operation {
public:
    // The base defaults; no command name, no directories, the default
    // compare flags, SHA-256 contents, 1000 changes, recursive, "Compare
    // Directories Report", no actions.
    explicit TRV_CmpOperation(TRV_HbkConfigUser* userConfig);
    // Copies every member (inputs and command name too); the copy owns its
    // own lists.
    TRV_CmpOperation(const TRV_CmpOperation& other);
    TRV_CmpOperation& operator=(const TRV_CmpOperation& other);
    ~TRV_CmpOperation() override;

    // The base part, the seven keys and the action list. 0 (reported) for a
    // null object, or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the base part, the keys present and the action list (none
    // without a child "ActionList"). A file compare mode outside the
    // signature codes, or a part that cannot be read, fails with a report
    // and leaves the settings unchanged. 0 (reported) for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Reads a command body: "SOURCE" and "DEST" are required (empty: none
    // chosen yet, as new settings write them); absent elements take the import defaults (recursive, compare
    // flags 0, SHA-256, 1000 changes, "Compare Directories Report", no
    // excluded directories, no rules, default process options, no actions).
    // On a failure (reported) the settings are unchanged.
    int ImportXml(TRV_XmlElement* element);
    // Writes the body at level 1. 0 when a part cannot be written.
    int ExportXml(TRV_XmlExporter* exporter) const;
    // Makes this a copy of the other (inputs and command name excepted)
    // through a configuration object "CmpOperation".
    int SetContent(const TRV_CmpOperation* other);

    // 1 when the source or the destination is a network location (a
    // "//host/share" path, also written with backslashes, or a path on a
    // network mount).
    int ProcessesNetworkLocations() const;

    const char* GetCommandName() const { return m_CmpCommandName; }
    // Text setters copy at most the member's size less one (the directories
    // 4095 bytes, the others 259; null: the empty text); 0 when cut.
    int SetCommandName(const char* commandName);
    const char* GetSourceDir() const { return m_SourceDirectory; }
    int SetSourceDir(const char* sourceDirectory);
    const char* GetDestDir() const { return m_DestDirectory; }
    int SetDestDir(const char* destDirectory);
    int32_t IsRecursive() const { return m_Recursive; }
    void SetRecursive(int32_t recursive) { m_Recursive = recursive; }
    uint32_t GetCompareFlags() const { return m_CompareFlags; }
    void SetCompareFlags(uint32_t compareFlags) { m_CompareFlags = compareFlags; }
    uint32_t GetFileCompareMode() const { return m_FileCompareMode; }
    void SetFileCompareMode(uint32_t fileCompareMode) { m_FileCompareMode = fileCompareMode; }
    uint32_t GetMaxChangeCount() const { return m_MaxChangeCount; }
    void SetMaxChangeCount(uint32_t maxChangeCount) { m_MaxChangeCount = maxChangeCount; }
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    TRV_CmpActionList* GetActionList() { return &m_ActionList; }
    const TRV_CmpActionList* GetActionList() const { return &m_ActionList; }

    // The range of the values of a numeric setting (its key), as its row
    // gives it; the option pages bind their controls to it.
    static TRV_SettingRange RangeOf(const char* key);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    int Read(TRV_ConfigObj* object);
    int ReadXml(TRV_XmlElement* element);

    char m_CmpCommandName[TRV_MAX_NAME];
    char m_SourceDirectory[TRV_MAX_PATH];
    char m_DestDirectory[TRV_MAX_PATH];
    uint32_t m_CompareFlags;
    uint32_t m_FileCompareMode;
    uint32_t m_MaxChangeCount;
    int32_t m_Recursive;
    char m_ReportTitle[TRV_MAX_NAME];
    TRV_CmpActionList m_ActionList;
};
