// Makes disk space reports (type 202) creatable by the report manager, and
// gives the report store what it does with them: a report display's
// classification of the files, the walk of the directories, and the
// directory trees the report database analyses load of the newest reports.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "core/TRV_Reporter.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "reportstore/TRV_HbkReportDisplay.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "size/TRV_SizeClassifier.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"

namespace {

// A size classifier of the display's configuration, profile and rule set.
int SizeReportCategories(TRV_HbkReportDisplay* display, void* report, uint32_t sortMode,
                         TRV_HbkCategories** categories)
{
    TRV_SizeClassifier classifier(display->GetConfig(), display->GetUserConfig(), display->GetProfile(),
                                  display->GetRuleSet());
    auto run = [report](TRV_CategoryClassifier* c, uint32_t mode) {
        return static_cast<TRV_SizeClassifier*>(c)->DoClassify(static_cast<TRV_SizeReport*>(report), mode, nullptr);
    };
    return display->GetCategories(&classifier, run, sortMode, categories);
}

// Depth first in list order; a directory whose full name cannot be built is
// left out with its subdirectories.
int SizeReportDirectories(void* object, const TRV_HbkDirectoryVisit& visit)
{
    auto* report = static_cast<TRV_SizeReport*>(object);
    TRV_UserList* users = report->GetUserList();
    // Directories to visit with the owner id of the entry that leads to each.
    std::vector<std::pair<const TRV_SizeTree*, uint32_t>> pending;
    // The root is not a directory of its own: its subdirectories start the walk.
    auto pushChildren = [&pending](const TRV_SizeTree* node) {
        const size_t first = pending.size();
        for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next)
            if (item->SubTree)
                pending.emplace_back(item->SubTree, item->UserId);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());  // list order
    };
    pushChildren(report->GetSizeTree());
    auto path = std::make_unique<char[]>(TRV_MAX_PATH);
    while (!pending.empty()) {
        const auto [node, ownerId] = pending.back();
        pending.pop_back();
        uint32_t length = 0;
        if (!node->BuildFullNameEx(path.get(), TRV_MAX_PATH, &length))
            continue;
        const char* owner = nullptr;
        TRV_UserInfo* info = nullptr;
        if (ownerId != 0 && users && users->GetUserInfo(ownerId, &info) && info)
            owner = info->GetUserName();
        if (!visit(report->GetHostName(), owner, path.get(), node->GetTotalSpace(), node->GetTotalFiles()))
            continue;
        pushChildren(node);
    }
    return 1;
}

// The directory trees and owners of the rows' reports, in a few queries for
// all of them (TRV_SizeReport::LoadDirectoryTrees).
int SizeReportsForAnalysis(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                           TRV_SqlManager* manager, const std::vector<const TRV_SqlReportInfo*>& rows,
                           std::vector<void*>* reports)
{
    std::vector<std::unique_ptr<TRV_SizeReport>> owned;
    std::vector<TRV_SizeReport*> loaded;
    for (size_t i = 0; i < rows.size(); ++i) {
        owned.push_back(std::make_unique<TRV_SizeReport>(config, userConfig, profile));
        if (!owned.back()->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create SIZE report object");
            return 0;
        }
        loaded.push_back(owned.back().get());
    }
    if (!TRV_SizeReport::LoadDirectoryTrees(manager, loaded, rows))
        return 0;
    reports->reserve(reports->size() + owned.size());
    for (auto& report : owned)
        reports->push_back(report.release());
    return 1;
}

const TRV_HbkReportRegistrar<TRV_SizeReport> kSizeReportRegistrar(
    TRV_SizeReport::kType, {.Categories = &SizeReportCategories,
                                 .Directories = &SizeReportDirectories,
                                 .LoadForAnalysis = &SizeReportsForAnalysis});

}  // namespace
