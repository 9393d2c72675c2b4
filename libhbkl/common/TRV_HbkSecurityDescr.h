// Names and descriptions of access-control codes: the system's DACL
// permission codes, access-mask bits, access modes, trustee types and forms,
// SID types, inheritance flags and the server's own user permissions; the
// parser of permission keywords and the one-line descriptions and lists
// shown for permission rules and file permissions. The codes are those of
// the Windows security model, kept as the vocabulary of rules and reports
// (the POSIX ACLs of this platform are mapped onto them elsewhere). Free
// functions on caller buffers and objects; thread-safe.
//
// Fitting rule of the description builders: a name is appended (after ", ")
// only while its length plus the text so far plus 3 stays below the buffer
// length; a name that does not fit is left out and the next ones are still
// tried.
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"

class TRV_ConfigObj;

// DACL permission codes of the system (not Windows values).
constexpr uint32_t TRV_DACL_FULL_CONTROL = 1;
constexpr uint32_t TRV_DACL_READ_DATA = 2;
constexpr uint32_t TRV_DACL_WRITE_DATA = 3;
constexpr uint32_t TRV_DACL_APPEND_DATA = 4;
constexpr uint32_t TRV_DACL_READ_ATTRS = 5;
constexpr uint32_t TRV_DACL_WRITE_ATTRS = 6;
constexpr uint32_t TRV_DACL_READ_EXT_ATTRS = 7;
constexpr uint32_t TRV_DACL_WRITE_EXT_ATTRS = 8;
constexpr uint32_t TRV_DACL_EXECUTE = 9;
constexpr uint32_t TRV_DACL_DELETE = 10;
constexpr uint32_t TRV_DACL_READ_PERMS = 11;
constexpr uint32_t TRV_DACL_CHANGE_PERMS = 12;
constexpr uint32_t TRV_DACL_CHANGE_OWNER = 13;
constexpr uint32_t TRV_DACL_SYNCHRONIZE = 14;
constexpr uint32_t TRV_DACL_GENERIC_READ = 15;
constexpr uint32_t TRV_DACL_GENERIC_WRITE = 16;
constexpr uint32_t TRV_DACL_GENERIC_EXECUTE = 17;
constexpr uint32_t TRV_DACL_GENERIC_READ_SACL = 18;
constexpr uint32_t TRV_DACL_GENERIC_ALL = 19;
constexpr uint32_t TRV_DACL_DIR_PARSE = 20;
constexpr uint32_t TRV_DACL_DIR_LIST = 21;
constexpr uint32_t TRV_DACL_DIR_ADD_FILE = 22;
constexpr uint32_t TRV_DACL_DIR_ADD_SUBDIR = 23;
constexpr uint32_t TRV_DACL_DIR_DELETE_CHILD = 24;

// The whole access mask of "Full Control", and the mask bits no name covers.
constexpr uint32_t TRV_DACL_FULL_CONTROL_MASK = 0x1F01FF;
constexpr uint32_t TRV_DACL_UNNAMED_BITS = 0xEE0FE00;

// Object kinds of the access-mask names.
constexpr uint32_t TRV_DACL_KIND_FILE = 0;
constexpr uint32_t TRV_DACL_KIND_DIRECTORY = 1;
constexpr uint32_t TRV_DACL_KIND_BOTH = 2;  // any other value too

// Permission code tables: description ("Invalid DACL Permission"), keyword
// ("INVALID_DACL_PERMISSION") and Windows access mask (0) for other codes.
const char* TRV_GetDaclPermissionDescr(uint32_t permission);
const char* TRV_GetDaclPermissionName(uint32_t permission);
uint32_t TRV_GetDaclPermissionAccessMask(uint32_t permission);
// The code of a keyword, compared in upper case; 0 for an unknown keyword.
uint32_t TRV_GetDaclPermission(const char* keyword);

// The name of one access-mask bit for an object kind; "Full Control" for the
// whole mask 0x1F01FF, "Invalid DACL Access Mask" for any other value.
const char* TRV_GetDaclAccessMaskName(uint32_t bit, uint32_t kind);

// Access modes 1-6: "Allow" ... "Audit Failure" / "ALLOW" ...
// "SET_AUDIT_FAILURE"; "Invalid Access Mode" / "Invalid_Access_Mode".
const char* TRV_GetDaclAccessModeDescription(uint32_t mode);
const char* TRV_GetDaclAccessModeName(uint32_t mode);

const char* TRV_GetTrusteeTypeDescription(uint32_t type);
const char* TRV_GetTrusteeFormDescription(uint32_t form);
const char* TRV_GetSidTypeDescription(uint32_t type);
const char* TRV_GetDaclInheritanceName(uint32_t flag);
// Permission bits of a product user (TRV_HbkUser), as the server checks them.
constexpr uint32_t TRV_HBK_PERM_VIEW_REPORTS = 1;
constexpr uint32_t TRV_HBK_PERM_MANAGE_REPORTS = 2;
constexpr uint32_t TRV_HBK_PERM_DELETE_REPORTS = 4;
constexpr uint32_t TRV_HBK_PERM_BACKUP_CONFIG = 8;
constexpr uint32_t TRV_HBK_PERM_RESTORE_CONFIG = 16;
constexpr uint32_t TRV_HBK_PERM_MANAGE_CONFIG = 32;
constexpr uint32_t TRV_HBK_PERM_MANAGE_USERS = 64;
constexpr uint32_t TRV_HBK_PERM_ADD_COMMANDS = 128;
constexpr uint32_t TRV_HBK_PERM_MANAGE_COMMANDS = 256;
constexpr uint32_t TRV_HBK_PERM_DELETE_COMMANDS = 512;
constexpr uint32_t TRV_HBK_PERM_EXECUTE_COMMANDS = 1024;
constexpr uint32_t TRV_HBK_PERM_ADD_JOBS = 2048;
constexpr uint32_t TRV_HBK_PERM_MANAGE_JOBS = 4096;
constexpr uint32_t TRV_HBK_PERM_DELETE_JOBS = 8192;
// Server user permission bits 1 ... 8192; "INV" for any other value.
const char* TRV_GetUserPermissionName(uint32_t permission);

// "No Inheritance" for 0, else the names of the set flags 1, 2, 4, 8, 16
// joined by ", " (fitting rule above). 1; 0 only without a buffer.
int TRV_BuildDaclInheritanceDescription(uint32_t flags, char* buffer, uint32_t length);
// Adds to the object (not cleared) one field per set flag 1 ... 16, named by
// the flag's name and valued by the flag; for 0 the field "No Inheritance"
// valued 0. Higher flags are ignored. 1; 0 for a null object or a field
// that could not be added.
int TRV_BuildDaclInheritanceList(uint32_t flags, TRV_ConfigObj* object);

// "No Permissions" for 0, "Full Control" for exactly 0x1F01FF, else the
// names (for the object kind) of the set bits in the order 0x1 ... 0x100,
// 0x10000 ... 0x100000, 0x80000000, 0x40000000, 0x20000000, 0x10000000,
// 0x1000000, joined by ", " (fitting rule above). 1; 0 only without a buffer.
int TRV_BuildDaclAccessMaskDescription(uint32_t mask, uint32_t kind, char* buffer, uint32_t length);
// Clears the object, then: "No Permissions" valued 0 for 0; "Full Control"
// valued 0x1F01FF for that mask; otherwise one field per set bit in the
// order above, named and valued by the bit, and, when unnamed bits are set,
// "Unknown Permissions 0x%X" valued by those bits. 1; 0 for a null object
// or a field that could not be added.
int TRV_BuildDaclPermissionsList(uint32_t mask, uint32_t kind, TRV_ConfigObj* object);

// "%s(%s): " with the access mode's description and the trustee ("Anyone"
// when no trustee is given), then the access-mask description. 1; 0 when
// even the head does not fit (the cut head is written).
int TRV_BuildDaclRuleDescription(uint32_t accessMode, uint32_t mask, uint32_t kind,
                                 uint32_t trusteeGiven, const char* trustee, char* buffer,
                                 uint32_t length);
// The same head, then TRV_BuildDaclPermissionsListString of the list. 1
// (descriptions that do not fit are cut off); 0 when the head does not fit.
int TRV_BuildDaclRuleDescription(uint32_t accessMode, TRV_List<unsigned long>* permissions,
                                 uint32_t trusteeGiven, const char* trustee, char* buffer,
                                 uint32_t length);

// "No Permissions" for an empty (or null) list, else the codes'
// descriptions joined by ", "; 0 as soon as the next one does not fit
// (plus 3), with the text so far in the buffer.
int TRV_BuildDaclPermissionsListString(TRV_List<unsigned long>* permissions, char* buffer,
                                       uint32_t length);
// The codes' keywords joined by " " (the empty text for an empty list); 0 as
// soon as the next one does not fit (plus 3), with the text so far.
int TRV_BuildDaclPermissionsNamesString(TRV_List<unsigned long>* permissions, char* buffer,
                                        uint32_t length);
