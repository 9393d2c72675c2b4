// TRV_PZipClassifier: sorts the entries of a compression preview report
// into categories - by extension, default plug-in class, size band, owner,
// owner group, top directory, age band, month or year of one of the three
// file times, or the user's custom rule lists - counting per category the
// files, their bytes, their compressed bytes and the bytes compression
// would save, for the results window's category view and charts. Modes
// 10-12, 16 and 22-24 visit every entry and make no category.
//
// Runs on its own thread (StartProcess, then poll the status and
// progress) or in the caller's (DoClassify); the category table
// (GetCatHash) is read once the status has left 11. The report is borrowed
// and must not change while a pass runs.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/TRV_CategoryClassifier.h"
#include "fs/TRV_FileTask.h"

class TRV_MemPool;
class TRV_PZipReport;
struct tagTRV_PZIP_FILE;

// Owner groups (the mode beside the shared ones).
constexpr uint32_t TRV_CLS_MODE_GROUP = 25;

// The compressed and saved bytes of one category.
struct tagTRV_PZIP_CATEGORY_SUMS {
    uint64_t CompressedSize = 0;
    uint64_t SavedSize = 0;
};

class TRV_PZipClassifier : public TRV_CategoryClassifier {
public:
    TRV_PZipClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                       TRV_SearchRuleSet* ruleSet);
    ~TRV_PZipClassifier() override;

    // A pass of the mode on the classifier's thread (a running one is
    // stopped and the categories emptied first); with filteredOnly only the
    // entries that passed the display filter. 1 when it started.
    int StartProcess(TRV_PZipReport* report, uint32_t mode, int filteredOnly);
    // The same pass in the caller's thread; with clear the categories are
    // emptied first, with a pool the new categories come from it. The
    // pass's result.
    int DoClassify(TRV_PZipReport* report, uint32_t mode, TRV_MemPool* pool, int clear);

    // "File Extension", "Category", "File Size", "User Name" ... of the
    // current mode.
    const char* GetClsModeDescription() const;
    static const char* GetClsModeDescription(uint32_t mode);
    // Makes sure a category of that name exists (an empty one when new).
    int AddCategory(const char* name);
    // The compressed and saved bytes counted into a category.
    tagTRV_PZIP_CATEGORY_SUMS GetSums(const tagTRV_CLS_CATEGORY* category) const;
    // One value per category, bucket by bucket: the total size with a
    // nonzero flag, else the saved size.
    int InitChart(std::vector<std::pair<std::string, uint64_t>>* values, uint32_t flag) const;
    // The category view's order: largest saving first; never 0, so equal
    // savings keep no particular order.
    int SortCategories(const tagTRV_CLS_CATEGORY* first, const tagTRV_CLS_CATEGORY* second) const;
    uint32_t GetUpdateId() const { return m_UpdateId; }
    uint32_t GetReadyResultCount() const { return m_ReadyResults; }

protected:
    int IsBound() const override { return m_Report != nullptr; }
    int WalkFiles() override;
    int GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size) override;
    const char* GetRecordedOwner(const tagTRV_CAT_FILE&) override { return nullptr; }
    int FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task) override;
    // The modes without categories here (days, attributes, hours) complete
    // at once.
    int AcceptsMode(uint32_t mode) const override;
    int ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled) override;
    void CategoryCounted(tagTRV_CLS_CATEGORY* category, const tagTRV_CAT_FILE& file) override;

private:
    void Bind(TRV_PZipReport* report, int filteredOnly);
    int ClassifyByPlugin(const tagTRV_CAT_FILE& file);

    TRV_PZipReport* m_Report = nullptr;
    uint32_t m_UpdateId = 0;
    uint32_t m_ReadyResults = 0;
    int64_t m_Today = 0;
    TRV_FileTask m_Task;
    std::unordered_map<const tagTRV_CLS_CATEGORY*, tagTRV_PZIP_CATEGORY_SUMS> m_Sums;
};
