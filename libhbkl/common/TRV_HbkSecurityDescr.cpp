#include "common/TRV_HbkSecurityDescr.h"

#include <cstdio>
#include <cstring>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "text/TRV_String.h"

namespace {

struct Permission {
    uint32_t Code;
    const char* Descr;
    const char* Keyword;
    uint32_t Mask;
};

// In code order; the keyword parser tries them in kKeywordOrder.
constexpr Permission kPermissions[] = {
    {TRV_DACL_FULL_CONTROL, "Full Control", "FULL_CONTROL", 0x1F01FF},
    {TRV_DACL_READ_DATA, "Read Data", "READ_DATA", 0x1},
    {TRV_DACL_WRITE_DATA, "Write Data", "WRITE_DATA", 0x2},
    {TRV_DACL_APPEND_DATA, "Append Data", "APPEND_DATA", 0x4},
    {TRV_DACL_READ_ATTRS, "Read Attributes", "READ_ATTRS", 0x80},
    {TRV_DACL_WRITE_ATTRS, "Write Attributes", "WRITE_ATTRS", 0x100},
    {TRV_DACL_READ_EXT_ATTRS, "Read Extended Attributes", "READ_EXT_ATTRS", 0x8},
    {TRV_DACL_WRITE_EXT_ATTRS, "Write Extended Attributes", "WRITE_EXT_ATTRS", 0x10},
    {TRV_DACL_EXECUTE, "Execute", "EXECUTE", 0x20},
    {TRV_DACL_DELETE, "Delete", "DELETE", 0x10000},
    {TRV_DACL_READ_PERMS, "Read Permissions", "READ_PERMS", 0x20000},
    {TRV_DACL_CHANGE_PERMS, "Change Permissions", "CHANGE_PERMS", 0x40000},
    {TRV_DACL_CHANGE_OWNER, "Change Owner", "CHANGE_OWNER", 0x80000},
    {TRV_DACL_SYNCHRONIZE, "Synchronize", "SYNCHRONIZE", 0x100000},
    {TRV_DACL_GENERIC_READ, "Generic Read", "GENERIC_READ", 0x80000000},
    {TRV_DACL_GENERIC_WRITE, "Generic Write", "GENERIC_WRITE", 0x40000000},
    {TRV_DACL_GENERIC_EXECUTE, "Generic Execute", "GENERIC_EXECUTE", 0x20000000},
    {TRV_DACL_GENERIC_READ_SACL, "Generic Read SACL", "GENERIC_READ_SACL", 0x1000000},
    {TRV_DACL_GENERIC_ALL, "Generic All", "GENERIC_ALL", 0x10000000},
    {TRV_DACL_DIR_PARSE, "Directory Parse", "DIR_PARSE", 0x20},
    {TRV_DACL_DIR_LIST, "Directory List", "DIR_LIST", 0x1},
    {TRV_DACL_DIR_ADD_FILE, "Directory Add File", "DIR_ADD_FILE", 0x2},
    {TRV_DACL_DIR_ADD_SUBDIR, "Directory Add Subdirectory", "DIR_ADD_SUBDIR", 0x4},
    {TRV_DACL_DIR_DELETE_CHILD, "Directory Delete Files", "DIR_DELETE_CHILD", 0x40},
};

constexpr uint32_t kKeywordOrder[] = {
    TRV_DACL_FULL_CONTROL,      TRV_DACL_EXECUTE,         TRV_DACL_READ_DATA,
    TRV_DACL_WRITE_DATA,        TRV_DACL_APPEND_DATA,     TRV_DACL_READ_ATTRS,
    TRV_DACL_WRITE_ATTRS,       TRV_DACL_READ_EXT_ATTRS,  TRV_DACL_WRITE_EXT_ATTRS,
    TRV_DACL_READ_PERMS,        TRV_DACL_CHANGE_PERMS,    TRV_DACL_CHANGE_OWNER,
    TRV_DACL_GENERIC_READ,      TRV_DACL_GENERIC_WRITE,   TRV_DACL_GENERIC_EXECUTE,
    TRV_DACL_GENERIC_READ_SACL, TRV_DACL_GENERIC_ALL,     TRV_DACL_SYNCHRONIZE,
    TRV_DACL_DELETE,            TRV_DACL_DIR_PARSE,       TRV_DACL_DIR_LIST,
    TRV_DACL_DIR_ADD_FILE,      TRV_DACL_DIR_ADD_SUBDIR,  TRV_DACL_DIR_DELETE_CHILD,
};

const Permission* FindPermission(uint32_t code)
{
    for (const Permission& p : kPermissions) {
        if (p.Code == code)
            return &p;
    }
    return nullptr;
}

// A code held in a list item; values beyond 32 bits are no code.
uint32_t ListCode(unsigned long item)
{
    return item > 0xFFFFFFFFul ? 0 : static_cast<uint32_t>(item);
}

struct MaskName {
    uint32_t Bit;
    const char* File;
    const char* Directory;
    const char* Both;
};

// In the order in which the descriptions list them.
constexpr MaskName kMaskNames[] = {
    {0x1, "Read Data", "List Directory", "Read Data / List Directory"},
    {0x2, "Write Data", "Add File", "Write Data / Add File"},
    {0x4, "Append Data", "Add Directory", "Append Data / Add Directory"},
    {0x8, "Read Extended Attributes", nullptr, nullptr},
    {0x10, "Write Extended Attributes", nullptr, nullptr},
    {0x20, "Execute", "Traverse Directory", "Execute / Traverse Directory"},
    {0x40, "Delete Files", nullptr, nullptr},
    {0x80, "Read Attributes", nullptr, nullptr},
    {0x100, "Write Attributes", nullptr, nullptr},
    {0x10000, "Delete", nullptr, nullptr},
    {0x20000, "Read Permissions", nullptr, nullptr},
    {0x40000, "Change Permissions", nullptr, nullptr},
    {0x80000, "Take Ownership", nullptr, nullptr},
    {0x100000, "Synchronize", nullptr, nullptr},
    {0x80000000, "Generic Read", nullptr, nullptr},
    {0x40000000, "Generic Write", nullptr, nullptr},
    {0x20000000, "Generic Execute", nullptr, nullptr},
    {0x10000000, "Generic All", nullptr, nullptr},
    {0x1000000, "Generic Read SACL", nullptr, nullptr},
};

const char* NameForKind(const MaskName& name, uint32_t kind)
{
    if (!name.Directory)
        return name.File;  // one name for every kind
    if (kind == TRV_DACL_KIND_FILE)
        return name.File;
    if (kind == TRV_DACL_KIND_DIRECTORY)
        return name.Directory;
    return name.Both;
}

struct CodeText {
    uint32_t Code;
    const char* Text;
};

template <size_t N>
const char* Lookup(const CodeText (&table)[N], uint32_t code, const char* other)
{
    for (const CodeText& entry : table) {
        if (entry.Code == code)
            return entry.Text;
    }
    return other;
}

constexpr CodeText kModeDescriptions[] = {{1, "Allow"},  {2, "Set"},           {3, "Deny"},
                                          {4, "Revoke"}, {5, "Audit Success"}, {6, "Audit Failure"}};
constexpr CodeText kModeNames[] = {{1, "ALLOW"},  {2, "SET"},               {3, "DENY"},
                                   {4, "REVOKE"}, {5, "SET_AUDIT_SUCCESS"}, {6, "SET_AUDIT_FAILURE"}};
constexpr CodeText kTrusteeTypes[] = {{0, "Unknown"}, {1, "User"},    {2, "Group"},
                                      {3, "Domain"}, {4, "Alias"},   {5, "Well Known Group"},
                                      {6, "Deleted"}, {7, "Invalid"}, {8, "Computer"}};
constexpr CodeText kTrusteeForms[] = {
    {0, "SID"}, {1, "NAME"}, {2, "BAD-FORM"}, {3, "OBJECTS-AND-SID"}, {4, "OBJECTS-AND_NAME"}};
constexpr CodeText kSidTypes[] = {{1, "User"},
                                  {2, "Group"},
                                  {3, "Domain"},
                                  {4, "Alias"},
                                  {5, "Well Known Group"},
                                  {6, "Deleted Account"},
                                  {7, "Invalid SID Type"},
                                  {8, "Unknown SID Type"},
                                  {9, "Computer"}};
// In the order in which the descriptions list them.
constexpr CodeText kInheritance[] = {{1, "Files Inherit"},
                                     {2, "Directories Inherit"},
                                     {4, "Inherit Not Propagate"},
                                     {8, "Childs Only Inherit"},
                                     {16, "Inherited From Parent"}};
constexpr CodeText kUserPermissions[] = {
    {1, "View Reports"},          {2, "Manage Reports"},       {4, "Delete Reports"},
    {8, "Backup Configuration"},  {16, "Restore Configuration"}, {32, "Manage Configuration"},
    {64, "Manage Users"},         {128, "Add Commands"},       {256, "Manage Commands"},
    {512, "Delete Commands"},     {1024, "Execute Commands"},  {2048, "Add Periodic Jobs"},
    {4096, "Manage Periodic Jobs"}, {8192, "Delete Periodic Jobs"}};

constexpr const char* kNoPermissions = "No Permissions";
constexpr const char* kNoInheritance = "No Inheritance";
constexpr const char* kAnyone = "Anyone";

// Builds a joined text in a caller buffer under the fitting rule: a part is
// appended only while its length plus the text so far plus 3 stays below
// the buffer length.
class Joiner {
public:
    Joiner(char* buffer, uint32_t length, const char* separator)
        : m_Buffer(buffer), m_Length(length), m_Separator(separator)
    {
        m_Buffer[0] = '\0';
    }

    bool Fits(const char* part) const { return m_Used + strlen(part) + 3 < m_Length; }

    // Appends the part when it fits; false (text unchanged) otherwise.
    bool Add(const char* part)
    {
        if (!Fits(part))
            return false;
        if (m_Used > 0)
            Append(m_Separator);
        Append(part);
        return true;
    }

private:
    void Append(const char* text)
    {
        size_t size = strlen(text);
        if (m_Used + size >= m_Length)
            size = m_Length - 1 - m_Used;
        memcpy(m_Buffer + m_Used, text, size);
        m_Used += size;
        m_Buffer[m_Used] = '\0';
    }

    char* m_Buffer;
    size_t m_Length;
    const char* m_Separator;
    size_t m_Used = 0;
};

// The rule head "%s(%s): "; the length written, or -1 when it did not fit.
int WriteRuleHead(uint32_t accessMode, uint32_t trusteeGiven, const char* trustee, char* buffer,
                  uint32_t length)
{
    const char* who = trusteeGiven && trustee ? trustee : kAnyone;
    int written = snprintf(buffer, length, "%s(%s): ", TRV_GetDaclAccessModeDescription(accessMode), who);
    if (written < 0 || static_cast<uint32_t>(written) >= length)
        return -1;
    return written;
}

}  // namespace

const char* TRV_GetDaclPermissionDescr(uint32_t permission)
{
    const Permission* p = FindPermission(permission);
    return p ? p->Descr : "Invalid DACL Permission";
}

const char* TRV_GetDaclPermissionName(uint32_t permission)
{
    const Permission* p = FindPermission(permission);
    return p ? p->Keyword : "INVALID_DACL_PERMISSION";
}

uint32_t TRV_GetDaclPermissionAccessMask(uint32_t permission)
{
    const Permission* p = FindPermission(permission);
    return p ? p->Mask : 0;
}

uint32_t TRV_GetDaclPermission(const char* keyword)
{
    if (!keyword)
        return 0;
    char upper[TRV_MAX_NAME];
    TRV_StrCopyToUpper(keyword, upper, sizeof(upper));
    for (uint32_t code : kKeywordOrder) {
        if (strcmp(upper, TRV_GetDaclPermissionName(code)) == 0)
            return code;
    }
    return 0;
}

const char* TRV_GetDaclAccessMaskName(uint32_t bit, uint32_t kind)
{
    if (bit == TRV_DACL_FULL_CONTROL_MASK)
        return "Full Control";
    for (const MaskName& name : kMaskNames) {
        if (name.Bit == bit)
            return NameForKind(name, kind);
    }
    return "Invalid DACL Access Mask";
}

const char* TRV_GetDaclAccessModeDescription(uint32_t mode)
{
    return Lookup(kModeDescriptions, mode, "Invalid Access Mode");
}

const char* TRV_GetDaclAccessModeName(uint32_t mode)
{
    return Lookup(kModeNames, mode, "Invalid_Access_Mode");
}

const char* TRV_GetTrusteeTypeDescription(uint32_t type)
{
    return Lookup(kTrusteeTypes, type, "Unknown Trustee Type");
}

const char* TRV_GetTrusteeFormDescription(uint32_t form)
{
    return Lookup(kTrusteeForms, form, "Unknown Trustee Form");
}

const char* TRV_GetSidTypeDescription(uint32_t type)
{
    return Lookup(kSidTypes, type, "Unknown SID Type");
}

const char* TRV_GetDaclInheritanceName(uint32_t flag)
{
    if (flag == 0)
        return kNoInheritance;
    return Lookup(kInheritance, flag, "Invalid Inheritance");
}

const char* TRV_GetUserPermissionName(uint32_t permission)
{
    return Lookup(kUserPermissions, permission, "INV");
}

int TRV_BuildDaclInheritanceDescription(uint32_t flags, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    if (flags == 0) {
        TRV_StrnCpy(buffer, kNoInheritance, length);
        return 1;
    }
    Joiner text(buffer, length, ", ");
    for (const CodeText& flag : kInheritance) {
        if (flags & flag.Code)
            text.Add(flag.Text);
    }
    return 1;
}

int TRV_BuildDaclInheritanceList(uint32_t flags, TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    if (flags == 0)
        return object->AddField(kNoInheritance, static_cast<uint32_t>(0), 0);
    for (const CodeText& flag : kInheritance) {
        if ((flags & flag.Code) && !object->AddField(flag.Text, flag.Code, 0))
            return 0;
    }
    return 1;
}

int TRV_BuildDaclAccessMaskDescription(uint32_t mask, uint32_t kind, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    if (mask == 0 || mask == TRV_DACL_FULL_CONTROL_MASK) {
        TRV_StrnCpy(buffer, mask == 0 ? kNoPermissions : "Full Control", length);
        return 1;
    }
    Joiner text(buffer, length, ", ");
    for (const MaskName& name : kMaskNames) {
        if (mask & name.Bit)
            text.Add(NameForKind(name, kind));
    }
    return 1;
}

int TRV_BuildDaclPermissionsList(uint32_t mask, uint32_t kind, TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->Clear();
    if (mask == 0)
        return object->AddField(kNoPermissions, static_cast<uint32_t>(0), 0);
    if (mask == TRV_DACL_FULL_CONTROL_MASK)
        return object->AddField("Full Control", TRV_DACL_FULL_CONTROL_MASK, 0);
    for (const MaskName& name : kMaskNames) {
        if ((mask & name.Bit) && !object->AddField(NameForKind(name, kind), name.Bit, 0))
            return 0;
    }
    uint32_t unknown = mask & TRV_DACL_UNNAMED_BITS;
    if (unknown) {
        char fieldName[64];
        snprintf(fieldName, sizeof(fieldName), "Unknown Permissions 0x%X", unknown);
        if (!object->AddField(fieldName, unknown, 0))
            return 0;
    }
    return 1;
}

int TRV_BuildDaclRuleDescription(uint32_t accessMode, uint32_t mask, uint32_t kind,
                                 uint32_t trusteeGiven, const char* trustee, char* buffer,
                                 uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    int head = WriteRuleHead(accessMode, trusteeGiven, trustee, buffer, length);
    if (head < 0)
        return 0;
    return TRV_BuildDaclAccessMaskDescription(mask, kind, buffer + head, length - head) ? 1 : 0;
}

int TRV_BuildDaclRuleDescription(uint32_t accessMode, TRV_List<unsigned long>* permissions,
                                 uint32_t trusteeGiven, const char* trustee, char* buffer,
                                 uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    int head = WriteRuleHead(accessMode, trusteeGiven, trustee, buffer, length);
    if (head < 0)
        return 0;
    TRV_BuildDaclPermissionsListString(permissions, buffer + head, length - head);
    return 1;
}

int TRV_BuildDaclPermissionsListString(TRV_List<unsigned long>* permissions, char* buffer,
                                       uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    if (!permissions || permissions->Count() == 0)
        return TRV_StrnCpy(buffer, kNoPermissions, length);
    Joiner text(buffer, length, ", ");
    for (auto* node = permissions->GetHead(); node; node = node->m_Next) {
        if (!text.Add(TRV_GetDaclPermissionDescr(ListCode(node->m_Item))))
            return 0;
    }
    return 1;
}

int TRV_BuildDaclPermissionsNamesString(TRV_List<unsigned long>* permissions, char* buffer,
                                        uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    Joiner text(buffer, length, " ");
    if (!permissions)
        return 1;
    for (auto* node = permissions->GetHead(); node; node = node->m_Next) {
        if (!text.Add(TRV_GetDaclPermissionName(ListCode(node->m_Item))))
            return 0;
    }
    return 1;
}
