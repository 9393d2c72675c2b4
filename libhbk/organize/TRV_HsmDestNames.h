// TRV_HsmDestNames: where an organizing action puts a file. One source file
// (its path, directory, name, the input root it was found under and whether
// it was given directly as an input file) and an action directory give the
// destination: the source's tree mirrored under the action directory
// ("/Data/Projects/a.txt" found under "/Data", into "/Archive", gives
// "/Archive/Data/Projects/a.txt"), or, for numbered names, the file straight
// in the action directory with the first free "name_copy(N).ext". The
// organizing workers and the preview execution's workers both name their
// destinations here. Static functions; any thread.
#pragma once

#include <cstdint>
#include <string>

#include "fs/TRV_TreeDelete.h"

// One file an organizing action works on.
struct tagTRV_HSM_SOURCE {
    std::string FullName;  // the file's path
    std::string DirName;   // its directory
    std::string FileName;  // its name
    std::string ScanRoot;  // the input directory it was found under
    int DirectScan = 0;    // given as an input file: no tree is rebuilt
    uint32_t Attributes = 0;
    uint64_t Size = 0;
    // What the scan saw of the file and its directory (zeros: not known);
    // the file is reached from ScanRoot through TRV_TreeWalker.
    tagTRV_TREE_FILE_CHECK Check = {0, 0, 0, 0, 0};
};

// The highest number of a numbered name.
constexpr uint32_t TRV_HSM_MAX_COPY_NUMBER = 999999;

class TRV_HsmDestNames {
public:
    // The mirrored destination of the source under the action directory.
    // 0 when it would be the source itself ("source and destination file
    // names are equal." reported under the caller's name). dirIsRoot:
    // whether the source's directory is a disk root, when the caller knows
    // (-1: looked up).
    static int BuildDestFileName(const tagTRV_HSM_SOURCE& source, const char* actionDir, const char* callerName,
                                 std::string* destination, int dirIsRoot = -1);
    // The flat destination: the action directory and the file name
    // (suffix appended, ".gz" for the compressed actions).
    static std::string FlatDestFileName(const char* actionDir, const std::string& fileName, const char* suffix);
    // The first "dir/base_copy(N).ext" (or "dir/base_copy(N)") for N from
    // 1 to 999999 at which nothing exists. 0 when every one is taken (the
    // destination is unchanged).
    static int GenerateUniqueDestName(std::string* destination);
    // 1 when both files can be read and the source was modified later.
    static int IsSourceNewer(const char* source, const char* destination);
};
