// Access-control lists of files in the system's permission vocabulary: the
// entries of a path's POSIX access ACL, each an "allow" entry for one
// trustee with a Windows-style access mask. A file without an extended ACL
// gives the three entries of its mode bits (owner, owning group, others).
// Plain functions; thread-safe (account names come from the cached look-ups
// of TRV_Users.h).
//
// Read, write and execute map to the access-mask bits:
//   read     READ_DATA 0x1, READ_EXT_ATTRS 0x8, READ_ATTRS 0x80,
//            READ_PERMS 0x20000, SYNCHRONIZE 0x100000
//   write    WRITE_DATA 0x2, APPEND_DATA 0x4, WRITE_EXT_ATTRS 0x10,
//            WRITE_ATTRS 0x100, DELETE 0x10000
//   execute  EXECUTE / DIR_PARSE 0x20
// and read, write and execute together are "Full Control" 0x1F01FF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Kinds of entries, in the order an ACL lists them.
constexpr uint32_t TRV_ACL_ENTRY_USER_OBJ = 1;   // the file's owner
constexpr uint32_t TRV_ACL_ENTRY_USER = 2;       // a named user
constexpr uint32_t TRV_ACL_ENTRY_GROUP_OBJ = 3;  // the file's group
constexpr uint32_t TRV_ACL_ENTRY_GROUP = 4;      // a named group
constexpr uint32_t TRV_ACL_ENTRY_OTHER = 5;      // everyone else

// Permission bits of an entry.
constexpr uint32_t TRV_ACL_PERM_READ = 4;
constexpr uint32_t TRV_ACL_PERM_WRITE = 2;
constexpr uint32_t TRV_ACL_PERM_EXECUTE = 1;

constexpr uint32_t TRV_ACL_READ_ACCESS_MASK = 0x1 | 0x8 | 0x80 | 0x20000 | 0x100000;
constexpr uint32_t TRV_ACL_WRITE_ACCESS_MASK = 0x2 | 0x4 | 0x10 | 0x100 | 0x10000;
constexpr uint32_t TRV_ACL_EXECUTE_ACCESS_MASK = 0x20;
constexpr uint32_t TRV_ACL_FULL_CONTROL_MASK = 0x1F01FF;

// Trustee name of the "others" entry.
constexpr const char* TRV_ACL_EVERYONE = "Everyone";

struct tagTRV_ACL_ENTRY {
    uint32_t Kind;         // TRV_ACL_ENTRY_*
    uint32_t Id;           // uid or gid; 0xFFFFFFFF for the others entry
    int32_t Allow;         // 1: POSIX ACLs hold allow entries only
    uint32_t Permissions;  // the entry's own TRV_ACL_PERM_* bits
    // The access mask of the rights the entry really grants: for named users,
    // the owning group and named groups the ACL's mask entry limits them.
    uint32_t AccessMask;
    std::string Trustee;   // account name, the decimal id when unknown, or "Everyone"
};

// The access mask of a set of TRV_ACL_PERM_* bits.
uint32_t TRV_AclPermissionsToAccessMask(uint32_t permissions);

// The entries of the access ACL of path (symbolic links followed), in ACL
// order; the mask entry itself is not listed. Where the file system keeps no
// ACLs the mode bits give the three base entries. extended (may be null)
// receives 1 when the file has entries beyond its mode bits. 0 with the
// error number (TRV_TranslateOsError) when the path cannot be examined;
// entries is then empty.
int TRV_GetFileAcl(const char* path, std::vector<tagTRV_ACL_ENTRY>* entries, int* extended,
                   uint32_t* error);
