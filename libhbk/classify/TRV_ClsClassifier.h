// TRV_ClsClassifier: re-sorts the files of a finished classification report
// into categories by a classification mode, without scanning the disk
// again, for the classification result window's charts, the classification
// summary report and the report summary writers. The settings, status,
// thread and category rules are TRV_CategoryClassifier's (every mode); this
// class walks the report's result tree - all of it, one result group or one
// result class - and tests for a stop after every file, class and group.
//
// A run starts on the classifier's own thread (ClassifyModule); poll
// GetProcessStatus/GetProgress and read the category report once the status
// has left 11. Status: 10 idle, 11 running, 1 completed, 0 failed, 17
// canceled by a stop request (the categories so far stay). The report is
// borrowed and must not change while a run is under way.
#pragma once

#include <cstdint>

#include "engine/TRV_CategoryClassifier.h"

class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_ClsResultsModule;
class TRV_HbkPathHash;
class TRV_UserList;

class TRV_ClsClassifier : public TRV_CategoryClassifier {
public:
    // The objects are kept, not owned; customRules may be null (then the
    // custom-rules mode puts every file into "Other Files").
    TRV_ClsClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_SearchRuleSet* customRules);
    TRV_ClsClassifier(const TRV_ClsClassifier&) = delete;
    TRV_ClsClassifier& operator=(const TRV_ClsClassifier&) = delete;
    ~TRV_ClsClassifier() override;

    // Classifies the files of the class (when given), else of the group
    // (when given), else of the whole result tree, on a new thread; with
    // filteredOnly only the files the report's result filter let through
    // count. 0 (reported, status 0) when the thread cannot start.
    int ClassifyModule(TRV_ClsReport* report, TRV_ClsResultsGroup* group, TRV_ClsResultsClass* cls, uint32_t mode,
                       int filteredOnly);

protected:
    int IsBound() const override { return m_Report != nullptr; }
    int WalkFiles() override;
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override;
    const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) override;
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override;

private:
    int WalkClass(TRV_ClsResultsClass* cls);
    // The group's sub-groups first (depth first, on a stack of its own),
    // then its classes.
    int WalkGroup(TRV_ClsResultsGroup* group);
    int StopAsked();

    TRV_ClsReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
    TRV_ClsResultsModule* m_Results = nullptr;
    TRV_ClsResultsGroup* m_Group = nullptr;
    TRV_ClsResultsClass* m_Class = nullptr;
};
