// TRV_ReportAction: one report action of a disk space analysis - save the
// finished report in a format, or send it by e-mail - optionally reduced
// by its own file-matching rules first. The report action list
// (TRV_ReportActionList) owns its actions; the analysis manager runs them
// after the analysis, one thread at a time. Copied only through SetContent.
//
// Stored form: the rows of its settings table in the .cpp file, and a child
// "Rules" when the action has rules. Command XML: a "report-action" element
// with one element per row (the id is the list's) and the rules.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "rules/TRV_SearchRuleList.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

// Action types.
constexpr uint32_t TRV_REPORT_ACTION_SAVE = 0;
constexpr uint32_t TRV_REPORT_ACTION_SEND = 1;

// Report format codes a report action can use.
constexpr uint32_t TRV_REPORT_FORMAT_HTML = 0;
constexpr uint32_t TRV_REPORT_FORMAT_TEXT = 1;
constexpr uint32_t TRV_REPORT_FORMAT_CSV = 2;
constexpr uint32_t TRV_REPORT_FORMAT_NATIVE = 3;
constexpr uint32_t TRV_REPORT_FORMAT_ODBC = 4;
constexpr uint32_t TRV_REPORT_FORMAT_XML = 5;
constexpr uint32_t TRV_REPORT_FORMAT_PDF = 6;
constexpr uint32_t TRV_REPORT_FORMAT_REPORT_STORE = 15;
constexpr uint32_t TRV_REPORT_FORMAT_XLSX = 16;

class TRV_ReportAction : public TRV_Object {
public:
    // Save as HTML, mode 1, 1000000 levels and items per level, empty
    // texts, no rules. The user configuration (may be null) builds the rule
    // factory.
    explicit TRV_ReportAction(TRV_HbkConfigUser* userConfig);
    // Copies through SetContent (the rules are the copy's own).
    TRV_ReportAction(const TRV_ReportAction& other);
    TRV_ReportAction& operator=(const TRV_ReportAction& other);
    ~TRV_ReportAction() override;

    // Writes the ten keys and, when there are rules, a child "Rules". 0 for
    // a null object or when a part cannot be written.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads the keys present (texts cut to their capacity); with a child "Rules"
    // the rules are read from it, without one the action has no rules. An
    // action type or report format outside the tables, or rules that cannot
    // be read, fail with a report and leave the action unchanged. 0 for a
    // null object.
    int Deserialize(TRV_ConfigObj* object);
    // Makes this a copy of the other through a configuration object
    // "ReportAction".
    int SetContent(const TRV_ReportAction* other);

    // The "report-action" element at the level. 0 when it cannot be written.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    // Reads a "report-action" element; a missing element gives the
    // construction value. A value that is not a number, an action type or
    // report format outside the tables, or rules that cannot be read fail
    // with a report.
    int ImportXml(TRV_XmlElement* element);

    // "Save " or "Send ", the format's text ("PDF Report To: " ...) and the
    // destination, or for the formats 4 and 15 the report title. 0 with a
    // report for a type or format outside the tables; 0 when the text was
    // cut to the buffer.
    int BuildDescription(char* buffer, uint32_t length) const;
    // The e-mail subject of a send: the subject, or when it is empty "%s -
    // %s - %s" with the host name in upper case, the product name and the
    // report title. 0 with a report when the subject would hold a line
    // break (a mail header cannot), 0 when it was cut to the buffer.
    int BuildSubject(const char* hostName, const char* productName, const char* reportTitle, char* buffer,
                     uint32_t length) const;

    // The format's description text ("HTML Report To: " ...), null for a
    // format outside the table.
    static const char* GetReportFormatText(uint32_t format);

    uint32_t GetRuleCount() const { return m_Rules.GetRuleCount(); }
    TRV_SearchRuleList* GetSearchRules() { return &m_Rules; }
    const TRV_SearchRuleList* GetSearchRules() const { return &m_Rules; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

    uint32_t GetActionId() const { return m_ActionId; }
    void SetActionId(uint32_t actionId) { m_ActionId = actionId; }
    uint32_t GetActionType() const { return m_ActionType; }
    void SetActionType(uint32_t actionType) { m_ActionType = actionType; }
    uint32_t GetReportFormat() const { return m_ReportFormat; }
    void SetReportFormat(uint32_t reportFormat) { m_ReportFormat = reportFormat; }
    uint32_t GetReportMode() const { return m_ReportMode; }
    void SetReportMode(uint32_t reportMode) { m_ReportMode = reportMode; }
    uint32_t GetReportLevels() const { return m_ReportLevels; }
    void SetReportLevels(uint32_t reportLevels) { m_ReportLevels = reportLevels; }
    uint32_t GetItemsPerLevel() const { return m_ItemsPerLevel; }
    void SetItemsPerLevel(uint32_t itemsPerLevel) { m_ItemsPerLevel = itemsPerLevel; }
    // Text setters copy at most 259 bytes (the destination, a path or a
    // recipient list, 4095; null: the empty text); 0 when cut.
    const char* GetReportTitle() const { return m_ReportTitle; }
    int SetReportTitle(const char* reportTitle);
    const char* GetReportLabel() const { return m_ReportLabel; }
    int SetReportLabel(const char* reportLabel);
    const char* GetDestination() const { return m_Destination; }
    int SetDestination(const char* destination);
    const char* GetSubject() const { return m_Subject; }
    int SetSubject(const char* subject);

private:
    // The settings table (TRV_SettingsTable.h), in the .cpp file.
    struct Table;

    // Reads the object into this action without checks of the whole.
    int Read(TRV_ConfigObj* object);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_ActionId;
    uint32_t m_ActionType;
    uint32_t m_ReportFormat;
    uint32_t m_ReportMode;
    uint32_t m_ReportLevels;
    uint32_t m_ItemsPerLevel;
    char m_ReportTitle[TRV_MAX_NAME];
    char m_ReportLabel[TRV_MAX_NAME];
    char m_Destination[TRV_MAX_PATH];
    char m_Subject[TRV_MAX_NAME];
    TRV_SearchRuleList m_Rules;
};
