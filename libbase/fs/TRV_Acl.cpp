/*
 * Turns the permissions of one file into a list of allow entries with Windows-style access masks.
 * TRV_GetFileAcl first reads the file's information, whose owner and group ids fill the entries
 * that carry no id in a POSIX ACL. It then walks the ACL through libacl, or falls back on the mode
 * bits where ACLs are not supported. Both ways build entries with MakeEntry, so names and masks
 * come out alike. libacl's failures reach the caller through errno.
 */
#include "fs/TRV_Acl.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Users.h"

namespace {

void SetError(uint32_t* error, uint32_t value)
{
    if (error)
        *error = value;
}

std::string TrusteeName(uint32_t kind, uint32_t id)
{
    char name[TRV_MAX_NAME];
    name[0] = '\0';
    switch (kind) {
    case TRV_ACL_ENTRY_USER_OBJ:
    case TRV_ACL_ENTRY_USER:
        TRV_GetUserNameFromId(id, name, sizeof(name));  // a cut name is still the best we have
        break;
    case TRV_ACL_ENTRY_GROUP_OBJ:
    case TRV_ACL_ENTRY_GROUP:
        TRV_GetGroupNameFromId(id, name, sizeof(name));
        break;
    default:
        return TRV_ACL_EVERYONE;
    }
    return name;
}

tagTRV_ACL_ENTRY MakeEntry(uint32_t kind, uint32_t id, uint32_t permissions)
{
    tagTRV_ACL_ENTRY entry;
    entry.Kind = kind;
    entry.Id = id;
    entry.Allow = 1;
    entry.Permissions = permissions;
    entry.AccessMask = TRV_AclPermissionsToAccessMask(permissions);
    entry.Trustee = TrusteeName(kind, id);
    return entry;
}

// Mode 0640 gives the owner 6 (read and write), the group 4 (read) and the others 0; the & 7 drops
// all higher bits.
void EntriesFromMode(const tagTRV_FILE_INFO& info, std::vector<tagTRV_ACL_ENTRY>* entries)
{
    entries->push_back(MakeEntry(TRV_ACL_ENTRY_USER_OBJ, info.Uid, (info.Mode >> 6) & 7));
    entries->push_back(MakeEntry(TRV_ACL_ENTRY_GROUP_OBJ, info.Gid, (info.Mode >> 3) & 7));
    entries->push_back(MakeEntry(TRV_ACL_ENTRY_OTHER, TRV_NO_ID, info.Mode & 7));
}

uint32_t PermissionsOf(acl_entry_t entry)
{
    acl_permset_t permset = nullptr;
    if (acl_get_permset(entry, &permset) != 0)
        return 0;
    uint32_t permissions = 0;
    // acl_get_perm answers 1 for set, 0 for clear and -1 on error, so only 1 may count as granted.
    if (acl_get_perm(permset, ACL_READ) == 1)
        permissions |= TRV_ACL_PERM_READ;
    if (acl_get_perm(permset, ACL_WRITE) == 1)
        permissions |= TRV_ACL_PERM_WRITE;
    if (acl_get_perm(permset, ACL_EXECUTE) == 1)
        permissions |= TRV_ACL_PERM_EXECUTE;
    return permissions;
}

// Reads the ACL's entries; 0 with errno kept when libacl fails.
int EntriesFromAcl(acl_t acl, const tagTRV_FILE_INFO& info, std::vector<tagTRV_ACL_ENTRY>* entries,
                   int* extended)
{
    bool hasMask = false;
    uint32_t mask = 7;
    acl_entry_t entry = nullptr;
    for (int more = acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); more == 1;
         more = acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0)
            return 0;
        const uint32_t permissions = PermissionsOf(entry);
        uint32_t kind = 0;
        uint32_t id = TRV_NO_ID;
        switch (tag) {
        case ACL_USER_OBJ:
            kind = TRV_ACL_ENTRY_USER_OBJ;
            id = info.Uid;
            break;
        case ACL_GROUP_OBJ:
            kind = TRV_ACL_ENTRY_GROUP_OBJ;
            id = info.Gid;
            break;
        case ACL_OTHER:
            kind = TRV_ACL_ENTRY_OTHER;
            break;
        case ACL_USER:
        case ACL_GROUP: {
            kind = tag == ACL_USER ? TRV_ACL_ENTRY_USER : TRV_ACL_ENTRY_GROUP;
            void* qualifier = acl_get_qualifier(entry);
            if (!qualifier)
                return 0;
            id = tag == ACL_USER ? static_cast<uint32_t>(*static_cast<uid_t*>(qualifier))
                                 : static_cast<uint32_t>(*static_cast<gid_t*>(qualifier));
            acl_free(qualifier);
            break;
        }
        case ACL_MASK:
            hasMask = true;
            // The mask comes after the named users in an ACL, so it is only kept here and applied
            // once the entries are collected.
            mask = permissions;
            continue;
        default:
            continue;
        }
        entries->push_back(MakeEntry(kind, id, permissions));
    }
    // Permissions keeps what the entry itself says: a named user with 6 under mask 4 keeps
    // Permissions 6 but gets AccessMask 0x120089, reading only. The owner and the others are not
    // limited by the mask.
    if (hasMask) {
        for (tagTRV_ACL_ENTRY& e : *entries) {
            if (e.Kind == TRV_ACL_ENTRY_USER || e.Kind == TRV_ACL_ENTRY_GROUP_OBJ ||
                e.Kind == TRV_ACL_ENTRY_GROUP)
                e.AccessMask = TRV_AclPermissionsToAccessMask(e.Permissions & mask);
        }
    }
    if (extended)
        *extended = hasMask || entries->size() > 3;
    return 1;
}

}  // namespace

uint32_t TRV_AclPermissionsToAccessMask(uint32_t permissions)
{
    const uint32_t all = TRV_ACL_PERM_READ | TRV_ACL_PERM_WRITE | TRV_ACL_PERM_EXECUTE;
    // Joining the three masks would give only 0x1301BF, so the full set is answered on its own;
    // read with execute is the plain union 0x1200A9.
    if ((permissions & all) == all)
        return TRV_ACL_FULL_CONTROL_MASK;
    uint32_t mask = 0;
    if (permissions & TRV_ACL_PERM_READ)
        mask |= TRV_ACL_READ_ACCESS_MASK;
    if (permissions & TRV_ACL_PERM_WRITE)
        mask |= TRV_ACL_WRITE_ACCESS_MASK;
    if (permissions & TRV_ACL_PERM_EXECUTE)
        mask |= TRV_ACL_EXECUTE_ACCESS_MASK;
    return mask;
}

int TRV_GetFileAcl(const char* path, std::vector<tagTRV_ACL_ENTRY>* entries, int* extended,
                   uint32_t* error)
{
    // Set before any check, so that early returns and the mode-bit way leave a defined 0.
    if (extended)
        *extended = 0;
    if (!entries || !path || !*path) {
        SetError(error, TRV_ERR_INVALID_PARAM);
        return 0;
    }
    entries->clear();
    // Links are followed because acl_get_file follows them too: the ids and the ACL must belong to
    // the same file.
    tagTRV_FILE_INFO info{};
    if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, error))
        return 0;
    acl_t acl = acl_get_file(path, ACL_TYPE_ACCESS);
    if (!acl) {
        const int err = errno;
        // These two say that ACLs are not supported here; any other error is reported as a
        // failure.
        if (err != ENOTSUP && err != ENOSYS) {
            SetError(error, TRV_TranslateOsError(err));
            return 0;
        }
        EntriesFromMode(info, entries);
        SetError(error, TRV_ERR_NONE);
        return 1;
    }
    const int read = EntriesFromAcl(acl, info, entries, extended);
    // acl_free may change errno, so the reason is saved first; it counts only when read is 0.
    const int err = errno;
    acl_free(acl);
    if (!read) {
        entries->clear();
        SetError(error, TRV_TranslateOsError(err));
        return 0;
    }
    SetError(error, TRV_ERR_NONE);
    return 1;
}
