/*
 * Keeps the largest directories seen so far in an ascending list whose head is the entry to beat
 * once the list is full. ProcessReportList empties the list and passes each report to
 * ProcessReport, whose hook walks the tree and calls AddDir for the directories. AddDir finds the
 * place that keeps the order, the two insert helpers build the entry and add it, and Trim then
 * removes the smallest beyond the limit. SaveReportText reads the list backwards, from the largest
 * down.
 */
#include "reportstore/TRV_SqlDirList.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportRegistry.h"

TRV_SqlDirList::TRV_SqlDirList() = default;

TRV_SqlDirList::~TRV_SqlDirList()
{
    ClearAll();
}

int TRV_SqlDirList::ClearAll()
{
    // The list holds plain pointers, so the entries are freed here before Clear drops the nodes
    // that lead to them.
    for (Node* node = GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    Clear();
    return 1;
}

// Makes one block of the record followed by host, user and path, each with its terminating zero:
// "srv", "ann" and "/var" take 4 + 4 + 5 = 13 bytes after the record. The record lies at the start
// of the block, so free on the entry releases the texts too. A null host or path becomes "", while
// a null or empty user takes no space and is stored as null.
int TRV_SqlDirList::CreateDirObject(const char* hostName, const char* userName, const char* path, uint64_t size,
                                    uint32_t files, tagTRV_SQL_DIR** record)
{
    const char* host = hostName ? hostName : "";
    const char* dir = path ? path : "";
    const bool hasUser = userName && *userName;
    const size_t hostLength = strlen(host) + 1;
    const size_t userLength = hasUser ? strlen(userName) + 1 : 0;
    const size_t pathLength = strlen(dir) + 1;
    auto* block = static_cast<char*>(malloc(sizeof(tagTRV_SQL_DIR) + hostLength + userLength + pathLength));
    if (!block) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlDirList::CreateDirObject: Cannot alloc memory buffer");
        return 0;
    }
    auto* entry = reinterpret_cast<tagTRV_SQL_DIR*>(block);
    char* text = block + sizeof(tagTRV_SQL_DIR);
    memcpy(text, host, hostLength);
    entry->HostName = text;
    text += hostLength;
    entry->UserName = nullptr;
    if (hasUser) {
        memcpy(text, userName, userLength);
        entry->UserName = text;
        text += userLength;
    }
    memcpy(text, dir, pathLength);
    entry->Path = text;
    entry->Size = size;
    entry->Files = files;
    *record = entry;
    return 1;
}

void TRV_SqlDirList::Trim()
{
    // A loop rather than a single removal, because SetMaxDirCount can lower the limit without
    // shortening the list; the next successful add brings it down.
    while (Count() > m_MaxDirCount) {
        Node* head = GetHead();
        free(head->m_Item);
        DeleteHeadItem();
    }
}

int TRV_SqlDirList::AddDirToHead(const char* hostName, const char* userName, const char* path, uint64_t size,
                                 uint32_t files)
{
    tagTRV_SQL_DIR* entry = nullptr;
    if (!CreateDirObject(hostName, userName, path, size, files, &entry))
        return 0;
    // The entry belongs to the list only once the add succeeds; until then it must be freed here.
    if (!AddItemToHead(entry)) {
        free(entry);
        return 0;
    }
    Trim();
    return 1;
}

int TRV_SqlDirList::AddDirAfter(Node* node, const char* hostName, const char* userName, const char* path,
                                uint64_t size, uint32_t files)
{
    tagTRV_SQL_DIR* entry = nullptr;
    if (!CreateDirObject(hostName, userName, path, size, files, &entry))
        return 0;
    if (!AddItemAfter(entry, node)) {
        free(entry);
        return 0;
    }
    Trim();
    return 1;
}

// With a limit of 3 and sizes 10, 20, 30, adding 25 puts it after 20, and Trim drops 10 to leave
// 20, 25, 30. Adding 10 or less to the full list is refused before any memory is taken.
int TRV_SqlDirList::AddDir(const char* hostName, const char* userName, const char* path, uint64_t size,
                           uint32_t files)
{
    Node* head = GetHead();
    if (Count() >= m_MaxDirCount && head && head->m_Item->Size >= size)
        return 0;
    if (!head || head->m_Item->Size >= size)
        return AddDirToHead(hostName, userName, path, size, files);
    Node* tail = GetTail();
    if (size >= tail->m_Item->Size)
        return AddDirAfter(tail, hostName, userName, path, size, files);
    for (Node* node = head; node && node->m_Next; node = node->m_Next) {
        // The first fitting gap wins, which puts a new entry before its equals: 20 added to 10,
        // 20, 30 goes right after 10. Sizes up to the head's and from the tail's on were handled
        // above, so an ordered list has such a gap.
        if (node->m_Item->Size <= size && node->m_Next->m_Item->Size >= size)
            return AddDirAfter(node, hostName, userName, path, size, files);
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlDirList::AddDir: internal error");
    return 0;
}

// A null report counts as done and adds nothing. AddDir's result goes back to the walk as the
// answer whether to go deeper: a subdirectory is no larger than its parent, so it could not enter
// a full list that refused the parent.
int TRV_SqlDirList::ProcessReport(TRV_SizeReport* report)
{
    if (!report)
        return 1;
    const TRV_HbkReportHooks* hooks = TRV_HbkNeedReportHook(
        TRV_REPORT_TYPE_DISK_SPACE, &TRV_HbkReportHooks::Directories, "TRV_SqlDirList::ProcessReport");
    if (!hooks)
        return 0;
    // A directory that does not make the list leaves out its subdirectories.
    return hooks->Directories(report, [this](const char* hostName, const char* ownerName, const char* path,
                                             uint64_t space, uint32_t files) {
        return AddDir(hostName, ownerName, path, space, files);
    });
}

int TRV_SqlDirList::ProcessReportList(TRV_List<TRV_SizeReport*>* reports)
{
    ClearAll();
    // The results are ignored, so one report that cannot be walked does not keep the others out of
    // the list.
    for (auto* node = reports ? reports->GetHead() : nullptr; node; node = node->m_Next)
        ProcessReport(node->m_Item);
    return 1;
}

int TRV_SqlDirList::SaveReportText(const char* fileName)
{
    // Checked before the file is created, so an empty list leaves an existing report of that name
    // as it is.
    if (Count() == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "No data to save report");
        return 0;
    }
    TRV_AtomicFile file;
    uint32_t error = 0;
    if (!fileName || !file.Create(fileName, &error, TRV_AtomicFile::ModeOf(fileName, 0644))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create report file - %s", fileName ? fileName : "");
        return 0;
    }
    for (Node* node = GetTail(); node; node = node->m_Prev) {
        const tagTRV_SQL_DIR* entry = node->m_Item;
        std::string line = std::string(entry->HostName) + "\t" + (entry->UserName ? entry->UserName : "NA") + "\t" +
                           std::to_string(entry->Files) + "\t" + std::to_string(entry->Size) + "\t" + entry->Path +
                           "\n";
        if (!file.Write(line, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Error writing file - %s", fileName);
            return 0;
        }
    }
    if (!file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Error writing file - %s", fileName);
        return 0;
    }
    return 1;
}
