// Test helpers of the duplicate classifier, filter and finder tests: a
// duplicate report made from a table of sets and files, and a rule that
// stops the run that evaluates it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Types.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "threads/TRV_Event.h"

struct DupSpecFile {
    std::string Dir;
    std::string Name;
    uint64_t Time = 133540000000000000ull;  // all three times
    uint32_t Attributes = 0x20;
    std::string Owner = "";                 // empty: an id the owner list lacks
};

struct DupSpecSet {
    uint64_t Size;
    std::vector<DupSpecFile> Files;
};

// Adds the sets to the report; owners are added to its owner list as met.
inline void AddDupSets(TRV_DupReport* report, const std::vector<DupSpecSet>& sets)
{
    for (const DupSpecSet& spec : sets) {
        TRV_DupSet* set = nullptr;
        report->AddSet(&set);
        set->SetFileSize(spec.Size);
        for (const DupSpecFile& f : spec.Files) {
            TRV_DupFile* file = nullptr;
            set->AddFile(TRV_NO_ID, &file);
            file->SetName(f.Name.c_str());
            file->SetPathId(report->GetPathHash()->GetPathId(f.Dir.c_str()));
            file->SetFileSize(spec.Size);
            file->SetDate({f.Time, f.Time, f.Time});
            file->SetAttributes(f.Attributes);
            uint32_t userId = 999;
            if (!f.Owner.empty()) {
                TRV_UserInfo* user = nullptr;
                if (!report->GetUserList()->GetUserInfo(f.Owner.c_str(), &user))
                    report->GetUserList()->AddUser(f.Owner.c_str(), &user);
                userId = user->GetUserId();
            }
            file->SetUserId(userId);
        }
        set->SetDiskSpace(spec.Size * set->GetFileCount());
    }
}

// Sets the stop event of the evaluation that reaches it (as the owner's
// stop request would) and does not match.
class DupStopRule : public TRV_SearchRule {
public:
    DupStopRule() : TRV_SearchRule(90, "STOP") {}
    int ExportXml(uint32_t, TRV_XmlExporter*) const override { return 1; }
    int DoProcess(TRV_FileTask*, TRV_Event* abortEvent, uint32_t, tagTRV_SEARCH_RESULT* result) const override
    {
        result->State = TRV_SEARCH_STATE_NO_MATCH;
        abortEvent->Set();
        return 1;
    }
    void GetFileInfoFlags(uint32_t*) const override {}
};

// Puts a stop rule into the list in the place of a rule made by the factory.
inline void AddDupStopRule(TRV_SearchRuleList* list)
{
    TRV_SearchRuleFactory factory(nullptr, 1);
    TRV_SearchRule* slot = nullptr;
    list->AddRule(&factory, TRV_RULE_TYPE_MATCH, &slot, TRV_RULE_APPEND, TRV_RULE_NEXT_ID);
    auto* rule = new DupStopRule();
    auto* node = const_cast<TRV_List<TRV_SearchRule*>*>(list->GetRuleList())->GetListItem(slot->GetRuleId());
    rule->SetRuleId(slot->GetRuleId());
    rule->SetParent(list);
    node->m_Item = rule;
    slot->Destroy();
}
