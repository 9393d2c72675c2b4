// The SMB look-ups of the network search, over libsmbclient: the servers of
// the workgroup browse lists, the shares a server announces, and whether a
// share can be reached, with its space. libsmbclient is loaded when first
// needed and its calls are serialised (it keeps process-wide state). Hosts
// are names or addresses, optionally with ":port". Anonymous (guest)
// sessions only: no credential passes through here. For libbase's own
// files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagTRV_SMB_ENTRY {
    std::string Name;
    std::string Comment;
    int Disk = 0;  // a disk share (not a printer or IPC share)
};

struct tagTRV_SMB_SHARE_STATE {
    int Accessible = 0;
    int ReadOnly = 0;
    uint64_t Total = 0;
    uint64_t Free = 0;
};

// 1 when libsmbclient could be loaded.
int TRV_SmbAvailable();
// Milliseconds a single SMB request may take (default 20000).
void TRV_SmbSetTimeout(uint32_t milliseconds);
// The servers of every workgroup of the browse lists (each once); 0 with the
// error number when no browse list answers.
int TRV_SmbListServers(std::vector<tagTRV_SMB_ENTRY>* servers, uint32_t* error);
// The shares a host announces; 0 with the error number when it does not
// answer.
int TRV_SmbListShares(const char* host, std::vector<tagTRV_SMB_ENTRY>* shares, uint32_t* error);
// Bytes of one block of libsmbclient's statvfs answer, from its f_bsize and
// f_frsize.
uint64_t TRV_SmbBlockUnit(uint64_t blockSize, uint64_t fragmentSize);
// Opens the share to see whether it can be reached and asks its space.
int TRV_SmbShareState(const char* host, const char* share, tagTRV_SMB_SHARE_STATE* state, uint32_t* error);
