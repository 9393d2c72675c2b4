// TRV_DupClassifier: sorts the files of a duplicate-files report into
// categories by a classification mode, for the duplicates window's charts,
// the duplicate summary report and the report display's category sets. The
// settings, status, thread and category rules are TRV_CategoryClassifier's;
// this class walks the report's sets and their files in list order and
// tests for a stop after each set.
//
// Modes: extension, file type, size, owner, age band, month, days, custom
// rule lists, top directory, year and hour (0-13, 17, 18-20, 22-24). The
// attribute, week-day and file-name length modes and every other code
// complete at once with no category.
//
// A category's Value counts the originals among its files (a set's chosen
// original, else its first file), so that its duplicates are its files less
// that value, as the utility counts them.
//
// Classify runs on the classifier's thread; DoClassify in the caller's,
// optionally with the category records in a pool the caller lends for that
// run (they stay there after the classifier is cleared or gone; later runs
// use the classifier's own pool). The report and the pool are borrowed and
// must outlive the run.
#pragma once

#include <cstdint>

#include "engine/TRV_CategoryClassifier.h"

class TRV_DupFile;
class TRV_DupReport;
class TRV_DupSet;
class TRV_HbkPathHash;
class TRV_MemPool1;
class TRV_UserList;

class TRV_DupClassifier : public TRV_CategoryClassifier {
public:
    // The objects are kept, not owned; customRules may be null (then the
    // custom-rules mode puts every file into "Other Files").
    TRV_DupClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_SearchRuleSet* customRules);
    TRV_DupClassifier(const TRV_DupClassifier&) = delete;
    TRV_DupClassifier& operator=(const TRV_DupClassifier&) = delete;
    ~TRV_DupClassifier() override;

    // Classifies the report on a new thread. 0 (reported) when the thread
    // cannot start.
    int Classify(TRV_DupReport* report, uint32_t mode, int filteredOnly);
    // Classifies the report in the caller's thread with the records in the
    // lent pool (null: the classifier's own); the pool serves this run only. The status stays as it is and
    // the filtered-only flag keeps its value. 1 or 0.
    int DoClassify(TRV_DupReport* report, uint32_t mode, TRV_MemPool1* pool);

    TRV_ClsOperation* GetClsCommand() { return GetClsOperation(); }

protected:
    int IsBound() const override { return m_Report != nullptr; }
    int WalkFiles() override;
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override;
    const char* GetRecordedOwner(const tagTRV_CAT_FILE& file) override;
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override;
    int AcceptsMode(uint32_t mode) const override;
    void CategoryCounted(tagTRV_CLS_CATEGORY* category, const tagTRV_CAT_FILE& file) override;

private:
    void Bind(TRV_DupReport* report);
    uint32_t CountFiles() const;

    TRV_DupReport* m_Report = nullptr;
    TRV_HbkPathHash* m_PathHash = nullptr;
    TRV_UserList* m_UserList = nullptr;
};
