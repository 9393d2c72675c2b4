/*
 * Feeds the stored entries of a size tree to the category classifier. ClassifySizeTree and
 * DoClassify bind a report, node and rule list; the base class then drives WalkFiles, which turns
 * each file entry into a tagTRV_CAT_FILE and hands it to ClassifyFile. The record carries its tree
 * item and directory node as pointers, and the overrides for directory, owner and file task read
 * them back. Modes that only this class knows go through ClassifyOwnMode. The bound pointers are
 * shared by all these steps, so they must stay unchanged during a walk.
 */
#include "size/TRV_SizeClassifier.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleList.h"
#include "engine/TRV_StoredFileTask.h"
#include "size/TRV_SizeReport.h"
#include "threads/TRV_Event.h"

namespace {

// Valid only for records made by WalkFiles, which puts the tree item in Item and its directory
// node in Scope; the casts here and in NodeOf check nothing.
const tagTRV_SIZE_LIST_ITEM* ItemOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const tagTRV_SIZE_LIST_ITEM*>(file.Item);
}

const TRV_SizeTree* NodeOf(const tagTRV_CAT_FILE& file)
{
    return static_cast<const TRV_SizeTree*>(file.Scope);
}

// Changes the letters a to z in place and leaves other bytes alone, so the result does not depend
// on the locale and the length stays the same.
void UpperCase(char* text)
{
    for (; *text; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 'a' + 'A');
    }
}

}  // namespace

TRV_SizeClassifier::TRV_SizeClassifier(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                                       TRV_SearchRuleSet* customRules)
    : TRV_CategoryClassifier("TRV_SizeClassifier", config, userConfig, params, customRules),
      m_RuleList(nullptr),
      m_Report(nullptr),
      m_Node(nullptr),
      m_UserList(nullptr)
{
}

TRV_SizeClassifier::TRV_SizeClassifier(const TRV_SizeClassifier& other)
    : TRV_CategoryClassifier(other),
      m_RuleList(other.m_RuleList),
      m_Report(other.m_Report),
      m_Node(other.m_Node),
      m_UserList(other.m_UserList)
{
}

TRV_SizeClassifier& TRV_SizeClassifier::operator=(const TRV_SizeClassifier& other)
{
    if (this != &other) {
        // AssignFrom covers the base class part. The four pointers below are copied as they are,
        // so both classifiers then refer to the same report, node, rules and owner list.
        AssignFrom(other);
        m_RuleList = other.m_RuleList;
        m_Report = other.m_Report;
        m_Node = other.m_Node;
        m_UserList = other.m_UserList;
    }
    return *this;
}

TRV_SizeClassifier::~TRV_SizeClassifier()
{
    // The walk is this class's: the thread ends before the class does.
    StopProcess();
}

void TRV_SizeClassifier::Bind(TRV_SizeReport* report, TRV_SizeTree* node, TRV_SearchRuleList* rules)
{
    m_Report = report;
    // The owner list is taken from the report at each binding, so it cannot stay behind from an
    // earlier report.
    m_UserList = report ? report->GetUserList() : nullptr;
    m_Node = node;
    m_RuleList = rules;
}

int TRV_SizeClassifier::ClassifySizeTree(TRV_SizeReport* report, TRV_SizeTree* node, uint32_t mode,
                                         int filteredOnly, TRV_SearchRuleList* rules)
{
    // The order matters: an earlier walk must end before Bind replaces the pointers it reads, and
    // the new thread may start only when everything is bound. A null node gives a file total of 0.
    StopProcess();
    ClearAll();
    Bind(report, node, rules);
    SetFilteredOnly(filteredOnly);
    return StartThread(mode, node ? node->GetTotalFiles() : 0);
}

int TRV_SizeClassifier::DoClassify(TRV_SizeReport* report, uint32_t mode, TRV_SearchRuleList* rules)
{
    // Refused during a running classification, because Bind would swap the report and node under
    // the walking thread.
    if (GetProcessStatus() == TRV_STATUS_RUNNING)
        return 0;
    TRV_SizeTree* node = report ? report->GetSizeTree() : nullptr;
    Bind(report, node, rules);
    return RunClassification(mode, node ? node->GetTotalFiles() : 0);
}

int TRV_SizeClassifier::WalkFiles()
{
    // Depth first in item order on a stack of its own; a stop request ends
    // the walk after the directory it was in.
    std::vector<tagTRV_SIZE_LIST_ITEM*> stack{m_Node->GetItemList()};
    // Runs parallel to the item stack: nodes.back() is the directory that owns the entries at
    // stack.back(). Both must be pushed and popped together, or files would get the wrong
    // directory.
    std::vector<TRV_SizeTree*> nodes{m_Node};
    while (!stack.empty()) {
        tagTRV_SIZE_LIST_ITEM* item = stack.back();
        if (item) {
            // Moves on to the next sibling before going down, so the walk resumes behind this
            // directory when its subtree is done.
            stack.back() = item->Next;
            if (item->SubTree) {
                stack.push_back(item->SubTree->GetItemList());
                nodes.push_back(item->SubTree);
                continue;
            }
            tagTRV_CAT_FILE file {};
            file.Name = item->Name;
            file.Size = item->Size;
            file.Attributes = item->Attributes;
            file.CreationTime = item->CreationDate;
            file.ModificationTime = item->ModificationDate;
            file.LastAccessTime = item->LastAccessDate;
            // Without the filtered-only flag every file is selected. With it, the Match mark in
            // the tree decides, so a filter must have set those marks beforehand.
            file.Selected = !IsFilteredOnly() || item->Match;
            file.Item = item;
            file.Scope = nodes.back();
            // A file that fails to classify ends the whole walk.
            if (!ClassifyFile(file))
                return 0;
            continue;
        }
        // A null item means the directory on top is finished. For "/a" with file x and
        // subdirectory b, b is pushed, emptied and popped here before the entries after b in "/a"
        // continue.
        stack.pop_back();
        nodes.pop_back();
        TRV_Event* stop = GetStopEvent();
        // Anything but a timeout from a zero wait counts as a stop request, and so does a missing
        // stop event: without one the walk fails after its first finished directory.
        if (!stop || stop->Wait(0) != TRV_WAIT_TIMEOUT)
            return 0;
    }
    return 1;
}

int TRV_SizeClassifier::GetFileDir(const tagTRV_CAT_FILE& file, char* buffer, uint32_t size)
{
    uint32_t length = 0;
    return NodeOf(file)->BuildFullName(buffer, size, &length);
}

const char* TRV_SizeClassifier::GetRecordedOwner(const tagTRV_CAT_FILE& file)
{
    TRV_UserInfo* info = nullptr;
    // Null is returned when the report does not show users, has no owner list or lacks the id. The
    // name belongs to the user info and is not copied.
    if (m_Report->GetShowUsers() && m_UserList && m_UserList->GetUserInfo(ItemOf(file)->UserId, &info) && info)
        return info->GetUserName();
    return nullptr;
}

int TRV_SizeClassifier::FillFileTask(const tagTRV_CAT_FILE& file, TRV_FileTask* task)
{
    return NodeOf(file)->FillFileTask(task, m_UserList, ItemOf(file));
}

int TRV_SizeClassifier::PassesEntryTest(const tagTRV_CAT_FILE& file)
{
    // No rules means no restriction. In contrast, a task that cannot be filled or a rule error
    // below counts as not passed.
    if (!m_RuleList || m_RuleList->GetRuleCount() == 0)
        return 1;
    TRV_FileTask task;
    tagTRV_SEARCH_RESULT result {};
    int matched = 0;
    if (!FillFileTask(file, &task) ||
        !TRV_StoredFileTask::Match(m_RuleList, &task, GetStopEvent(), &result, &matched))
        return 0;
    return matched;
}

int TRV_SizeClassifier::ClassifyOwnMode(const tagTRV_CAT_FILE& file, int* handled)
{
    *handled = 1;
    switch (GetClsMode()) {
    case TRV_SCLS_GROUP:
        return AccountCategory(file, 1, 0);
    case TRV_SCLS_USER_DOMAIN:
        return AccountCategory(file, 0, 1);
    case TRV_SCLS_GROUP_DOMAIN:
        return AccountCategory(file, 1, 1);
    case TRV_SCLS_HOST:
        return ClassifyFileByHost(file);
    default:
        *handled = 0;
        // Returns 1 although nothing was done: *handled = 0 says that the mode is not one of
        // these, which is not an error.
        return 1;
    }
}

// Asks the system about the file at its full path, so the answer reflects the file as it is now,
// not the owner id stored in the tree. Unselected files are counted without a category and cost no
// lookup.
int TRV_SizeClassifier::AccountCategory(const tagTRV_CAT_FILE& file, int group, int domain)
{
    if (!file.Selected)
        return CountFile(nullptr, file, 0);
    char path[TRV_MAX_PATH];
    char account[TRV_MAX_NAME] = "";
    char domainName[TRV_MAX_NAME] = "";
    int found = BuildFullPath(file, path, sizeof(path));
    if (found && domain) {
        found = group ? TRV_GetFileGroupEx(path, account, sizeof(account), domainName, sizeof(domainName))
                      : TRV_GetFileUserEx(path, account, sizeof(account), domainName, sizeof(domainName));
        // An empty name is treated like a failed lookup, so it ends up in the unknown category and
        // not in one with an empty name. The branch below does the same for accounts.
        found = found && domainName[0];
    } else if (found) {
        found = group ? TRV_GetFileGroup(path, account, sizeof(account))
                      : TRV_GetFileUser(path, account, sizeof(account));
        found = found && account[0];
    }
    const char* name = !found ? TRV_CLS_UNKNOWN_CATEGORY : domain ? domainName : account;
    return CountFile(name, file, 0);
}

int TRV_SizeClassifier::ClassifyFileByHost(const tagTRV_CAT_FILE& file)
{
    // The size goes into the totals before any test, so files that are unselected or fail the
    // rules are included. The CountFile calls in this method pass 1 as last argument, those in
    // AccountCategory 0.
    GetCatReport()->AddTotals(file.Size);
    if (!file.Selected || !PassesEntryTest(file))
        return CountFile(nullptr, file, 1);
    char directory[TRV_MAX_PATH];
    if (!GetFileDir(file, directory, sizeof(directory)))
        return CountFile(nullptr, file, 1);
    char host[TRV_MAX_NAME] = "";
    if (directory[0] == '/' && directory[1] == '/') {
        // A network path "//server/share/...": the server.
        size_t end = strcspn(directory + 2, "/");
        // For "//nas1/share/docs" the count stops at the slash after 4 characters, so host becomes
        // "nas1" and, after UpperCase, "NAS1". A longer name is cut to fit the buffer.
        snprintf(host, sizeof(host), "%.*s", static_cast<int>(end), directory + 2);
    } else if (directory[0] == '/') {
        // A local path: the host the analysis ran on.
        snprintf(host, sizeof(host), "%s", m_Report->GetHostName() ? m_Report->GetHostName() : "");
    }
    UpperCase(host);
    // The host stays empty for a path without a leading slash, for "//" alone or when the report
    // has no host name; such a file gets no category.
    return CountFile(host[0] ? host : nullptr, file, 1);
}
