// TRV_ReportActionList: the report actions of a disk space analysis, in the
// order the analysis manager runs them. The list owns its actions (each
// node's id is its action's id) and deletes them with itself; the settings
// object that holds the list owns it. One thread at a time.
//
// Stored form: one child object per action, in list order, named by the
// action id in decimal, holding the action's stored form.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "settings/actions/TRV_ReportAction.h"

class TRV_ConfigObj;
class TRV_HbkConfigUser;
class TRV_XmlElement;
class TRV_XmlExporter;

class TRV_ReportActionList : public TRV_List<TRV_ReportAction*> {
public:
    // Empty, next action id 0; the user configuration (may be null) is
    // handed to every action the list creates.
    explicit TRV_ReportActionList(TRV_HbkConfigUser* userConfig);
    ~TRV_ReportActionList() override;

    // A new action with the construction values and the next id, appended
    // last; the list owns it. 0 with a report when it cannot be made.
    int AddAction(TRV_ReportAction** action);
    // The action of that id; 0 when there is none.
    int GetAction(uint32_t actionId, TRV_ReportAction** action) const;
    // Unlinks and deletes the first action of that id; 0 with a report when
    // there is none.
    int DeleteAction(uint32_t actionId);
    // Deletes every action; the next id returns to 0. 1.
    int ClearAll();

    // One child per action named by its id. 0 for a null object, with a
    // report when a child cannot be added, or when an action fails.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the actions with those of the object's child objects, each
    // under its own id; the next id becomes one above the largest id read.
    // A child that cannot be read fails the whole read with a report and
    // leaves the list as it was. 0 for a null object.
    int Deserialize(TRV_ConfigObj* object);
    // Makes this a copy of the other through a configuration object
    // "ActionList".
    int SetContents(const TRV_ReportActionList* other);

    // Command XML: a "report-actions" element at the level with one
    // "report-action" per action. The import replaces the actions (new ids
    // from 0); another element inside, or an action that cannot be read,
    // fails with a report and leaves the list as it was.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const;
    int ImportXml(TRV_XmlElement* element);

    uint32_t GetNextActionId() const { return m_NextActionId; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

private:
    // Moves every action of other (emptied) to this list, after ClearAll.
    int TakeActions(TRV_ReportActionList* other);

    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_NextActionId;
};
