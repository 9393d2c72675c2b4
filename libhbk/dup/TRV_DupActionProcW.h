// TRV_DupActionProcW: the worker thread of the duplicate actions executor.
// It takes action entries from the executor's input queue, checks the copy
// and its original once more, performs the action (TRV_DupActionProc's
// class comment says what each action guarantees) and hands the entry back
// as the executor's token. Owned and joined by its executor.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "containers/TRV_FastDataQueue.h"
#include "dup/TRV_DupReport.h"
#include "fs/TRV_TreeDelete.h"
#include "fs/TRV_TreeWalker.h"
#include "threads/TRV_ThreadObj.h"

class TRV_DupActionProc;

class TRV_DupActionProcW : public TRV_ThreadObj {
public:
    TRV_DupActionProcW(TRV_DupActionProc* owner, TRV_FastDataQueue<tagTRV_DUP_ACTION*>* input, uint32_t index);
    ~TRV_DupActionProcW() override;
    TRV_DupActionProcW(const TRV_DupActionProcW&) = delete;
    TRV_DupActionProcW& operator=(const TRV_DupActionProcW&) = delete;

    int Start();
    int Stop();
    uint32_t ThreadFunc() override;
    uint32_t GetStatus() const { return m_Status; }
    uint32_t GetHandled() const { return m_Handled; }

    // One action on one entry (the worker's step, also for tests). 1 when
    // the action succeeded.
    int Perform(const tagTRV_DUP_ACTION* action);

private:
    int BuildPath(uint32_t pathId, const char* name, std::string* path);
    // The copy and its original are still the files of the search and
    // still equal; check and originalCheck receive what was seen of each.
    int Verify(const tagTRV_DUP_ACTION* action, const std::string& copy, const std::string& original,
               tagTRV_TREE_FILE_CHECK* check, tagTRV_TREE_FILE_CHECK* originalCheck);
    int SameContent(const std::string& a, const std::string& b, uint64_t size, uint32_t* error);
    int FreeNumberedName(const std::string& wanted, std::string* target);
    // The copy's directory held by the walker (from the copy's input,
    // without following a link); held names the copy through it. 0 with
    // the failure logged.
    int ReachCopy(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check, std::string* held);
    // The root the copy is reached from: its input's (an input file's own
    // directory); empty when no input holds it.
    std::string CopyRoot(const std::string& copy) const;
    // A hard link is made to the original as the walker reaches it from
    // its input, and only while it is the file verified (originalCheck).
    int ReplaceByLink(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check, const std::string& original,
                      const tagTRV_TREE_FILE_CHECK& originalCheck, int hard);
    // Removed through the walker from its input: never through a link,
    // only while it is the file verified.
    int Delete(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check);
    int Move(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check, const std::string& directory,
             const char* name);
    // Into target, or (target empty) beside the copy in the directory the
    // walker holds; the copy goes only while it is the file verified.
    int Compress(const std::string& copy, const tagTRV_TREE_FILE_CHECK& check, const std::string& target);

    TRV_DupActionProc* m_Owner;
    TRV_TreeWalker m_Walker;
    // The copy's directory once more, for an archive written beside the
    // copy: held apart from m_Walker, whose removal may walk again.
    TRV_TreeWalker m_Beside;
    // The original's directory, for a hard link to it.
    TRV_TreeWalker m_Original;
    // Directories whose killed runs' temporaries this worker swept away.
    std::unordered_set<std::string> m_SweptDirs;
    TRV_FastDataQueue<tagTRV_DUP_ACTION*>* m_Input;
    [[maybe_unused]] uint32_t m_Index;
    uint32_t m_Status = 10;
    uint32_t m_Handled = 0;
    std::vector<char> m_Buffer;
    std::vector<char> m_Other;
};
