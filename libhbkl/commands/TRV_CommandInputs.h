// TRV_CommandInputs: the directories an operation scans, expanded from its
// input entries before the run. An entry is a directory path or an input
// macro: "$" and a macro name (any letter case), for four macros followed
// by blanks and an argument:
//   $ALL_LOCAL_DISKS           the root of every local disk
//   $ALL_EXTERNAL_DISKS        the root of every removable or USB disk
//   $ALL_NETWORK_DISKS         the mount point of every network mount
//   $ADD_DISK_LABEL <label>    the root of every disk whose label holds it
//   $ADD_NETWORK_SHARES <host> the mount point of every share of the host
//                              mounted here
//   $DEL_DISK_LABEL <label>    removes the entries on disks whose label
//                              holds it
//   $DEL_DISK_LETTER <path>    removes the entries at or under the path
// Entries are processed in order, so a removing macro acts on what came
// before it. Labels are compared ignoring letter case; paths byte for byte.
// A host is data: it must be a host name or address and is only compared
// with the mount table.
//
// Each node is one resulting directory: named by its path (unique by exact
// comparison), its item the inputs mode given to Init. An engine manager
// builds one per run and hands each directory to its file scanner. Not
// copied; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "fs/TRV_DiskVolume.h"

class TRV_HbkConfigUser;

class TRV_CommandInputs : public TRV_List<uint32_t> {
public:
    // An empty list; the user configuration is not owned (may be null).
    explicit TRV_CommandInputs(TRV_HbkConfigUser* userConfig);
    TRV_CommandInputs(const TRV_CommandInputs&) = delete;
    TRV_CommandInputs& operator=(const TRV_CommandInputs&) = delete;
    ~TRV_CommandInputs() override;

    // Rebuilds the list from the node names of the entries. 1, or 0 at the
    // first entry that fails (reported; the directories added before it
    // stay).
    int Init(const TRV_List<uint32_t>* entries, uint32_t inputsMode);

    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }

protected:
    int ProcessInputDir(const char* path, uint32_t mode);
    int ProcessInputMacro(const char* text, uint32_t mode);
    int AddLocalDisks(uint32_t mode);
    int AddExternalDisks(uint32_t mode);
    int AddNetworkDisks(uint32_t mode);
    int AddDiskLabel(const char* label, uint32_t mode);
    int AddNetworkShares(const char* host, uint32_t mode);
    int DeleteDiskLabel(const char* label, uint32_t mode);
    int DeleteDiskLetter(const char* path, uint32_t mode);
    int ClearVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* volumes);

    // Where the disk volumes and a host's shares come from (the platform's
    // mount table); a test may put its own machine in place.
    virtual int GetVolumeList(TRV_List<tagTRV_DISK_VOLUME*>* volumes, uint32_t* error);
    virtual int GetHostShares(const char* host, std::vector<std::string>* mountPoints, uint32_t* error);

private:
    // Adds the root of every volume that passes the test; the messages name
    // the step.
    template <typename Test>
    int AddVolumes(const char* step, uint32_t mode, Test test);

    TRV_HbkConfigUser* m_UserConfig;
};
