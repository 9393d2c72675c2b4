// Removal of the files a scan found in a tree, one after another, each as
// TRV_DeleteScannedInTree removes one (see TRV_TreeDelete.h): reached from
// the tree's root without following a link, removed by name relative to its
// directory (unlinkat), and only while it is still the file the scan saw;
// and of the directories they leave empty. The directories of the last
// removal's path stay open, each opened relative to the one above it
// without following a link: the next entry looks up only the part of its
// path that differs (openat for each new component), so that a directory
// of N files costs one walk and N pairs of calls (fstatat, unlinkat), and
// its removal once emptied one unlinkat. A descriptor keeps to the
// directory it opened, whatever is renamed later; an entry the open
// directories no longer lead to is looked for once more by a fresh walk
// from the root (a directory may have been replaced since it was opened).
//
// One thread at a time; each delete thread keeps its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagTRV_TREE_FILE_CHECK;

class TRV_TreeRemover {
public:
    TRV_TreeRemover() = default;
    ~TRV_TreeRemover();

    TRV_TreeRemover(const TRV_TreeRemover&) = delete;
    TRV_TreeRemover& operator=(const TRV_TreeRemover&) = delete;

    // Removes the file path found by a scan strictly below root, as
    // TRV_DeleteScannedInTree does. 1 when removed; 0 with the error number
    // (TRV_ERR_INVALID_PARAM for a path outside the tree or not normalised,
    // TRV_ERR_INVALID_FILE when the entry is not the scanned file, EPERM for
    // another user's file in a sticky directory, the system's error
    // otherwise).
    int RemoveScanned(const char* root, const char* path, const tagTRV_TREE_FILE_CHECK* check, uint32_t* error);

    // Removes the empty directory path strictly below root, as
    // TRV_DeleteInTree(root, path, 1) does. 1 when removed; 0 with the error
    // number (TRV_ERR_DIR_NOT_EMPTY for a directory still holding entries).
    int RemoveDirectory(const char* root, const char* path, uint32_t* error);

    // Closes the directories held open. The next removal walks again.
    void Close();

private:
    struct OpenDir {
        std::string Name;  // the component (empty for the root)
        int Fd;
        int Sticky;  // the sticky bit, -1 until looked at
    };

    // Holds open the directories of path's parent (components before the
    // last), reusing those already open; 0 with the error.
    int OpenParent(const char* root, const char* path, uint32_t* error);
    // Closes the open directories from the depth on.
    void CloseFrom(size_t depth);

    std::string m_Root;
    std::vector<OpenDir> m_Open;
};
