#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/TRV_HbkSecurityDescr.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields FieldsOf(const TRV_ConfigObj& object)
{
    Fields fields;
    for (uint32_t i = 0; i < object.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        object.GetFieldByIndex(i, &field);
        fields.emplace_back(field->GetName(), field->GetValue() ? field->GetValue() : "");
    }
    return fields;
}

struct CodeList {
    explicit CodeList(std::initializer_list<unsigned long> codes)
    {
        for (unsigned long code : codes)
            List.AddItemToTail(code);
    }
    TRV_List<unsigned long> List;
};

}  // namespace

TEST(DaclPermissions, CodeTable)
{
    struct Case {
        uint32_t code;
        const char* descr;
        const char* keyword;
        uint32_t mask;
    } cases[] = {
        {1, "Full Control", "FULL_CONTROL", 0x1F01FF},
        {2, "Read Data", "READ_DATA", 0x1},
        {3, "Write Data", "WRITE_DATA", 0x2},
        {4, "Append Data", "APPEND_DATA", 0x4},
        {5, "Read Attributes", "READ_ATTRS", 0x80},
        {6, "Write Attributes", "WRITE_ATTRS", 0x100},
        {7, "Read Extended Attributes", "READ_EXT_ATTRS", 0x8},
        {8, "Write Extended Attributes", "WRITE_EXT_ATTRS", 0x10},
        {9, "Execute", "EXECUTE", 0x20},
        {10, "Delete", "DELETE", 0x10000},
        {11, "Read Permissions", "READ_PERMS", 0x20000},
        {12, "Change Permissions", "CHANGE_PERMS", 0x40000},
        {13, "Change Owner", "CHANGE_OWNER", 0x80000},
        {14, "Synchronize", "SYNCHRONIZE", 0x100000},
        {15, "Generic Read", "GENERIC_READ", 0x80000000},
        {16, "Generic Write", "GENERIC_WRITE", 0x40000000},
        {17, "Generic Execute", "GENERIC_EXECUTE", 0x20000000},
        {18, "Generic Read SACL", "GENERIC_READ_SACL", 0x1000000},
        {19, "Generic All", "GENERIC_ALL", 0x10000000},
        {20, "Directory Parse", "DIR_PARSE", 0x20},
        {21, "Directory List", "DIR_LIST", 0x1},
        {22, "Directory Add File", "DIR_ADD_FILE", 0x2},
        {23, "Directory Add Subdirectory", "DIR_ADD_SUBDIR", 0x4},
        {24, "Directory Delete Files", "DIR_DELETE_CHILD", 0x40},
        {0, "Invalid DACL Permission", "INVALID_DACL_PERMISSION", 0},
        {25, "Invalid DACL Permission", "INVALID_DACL_PERMISSION", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_GetDaclPermissionDescr(c.code), c.descr) << c.code;
        EXPECT_STREQ(TRV_GetDaclPermissionName(c.code), c.keyword) << c.code;
        EXPECT_EQ(TRV_GetDaclPermissionAccessMask(c.code), c.mask) << c.code;
        // Every keyword parses back to its code, whatever its case.
        if (c.mask != 0) {
            EXPECT_EQ(TRV_GetDaclPermission(c.keyword), c.code);
            std::string lower = c.keyword;
            for (char& ch : lower)
                ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(TRV_GetDaclPermission(lower.c_str()), c.code);
        }
    }
}

TEST(DaclPermissions, KeywordParsing)
{
    EXPECT_EQ(TRV_GetDaclPermission("read_attrs"), 5u);
    EXPECT_EQ(TRV_GetDaclPermission("Dir_Delete_Child"), 24u);
    EXPECT_EQ(TRV_GetDaclPermission("READ_ATTRIBUTES"), 0u);
    EXPECT_EQ(TRV_GetDaclPermission("INVALID_DACL_PERMISSION"), 0u);
    EXPECT_EQ(TRV_GetDaclPermission(""), 0u);
    EXPECT_EQ(TRV_GetDaclPermission(nullptr), 0u);
    EXPECT_EQ(TRV_GetDaclPermission(std::string(400, 'A').c_str()), 0u);
}

TEST(DaclPermissions, AccessMaskNamesByKind)
{
    struct Case {
        uint32_t bit;
        const char* file;
        const char* directory;
        const char* both;
    } cases[] = {
        {0x1, "Read Data", "List Directory", "Read Data / List Directory"},
        {0x2, "Write Data", "Add File", "Write Data / Add File"},
        {0x4, "Append Data", "Add Directory", "Append Data / Add Directory"},
        {0x20, "Execute", "Traverse Directory", "Execute / Traverse Directory"},
        {0x8, "Read Extended Attributes", "Read Extended Attributes", "Read Extended Attributes"},
        {0x10, "Write Extended Attributes", "Write Extended Attributes", "Write Extended Attributes"},
        {0x40, "Delete Files", "Delete Files", "Delete Files"},
        {0x80, "Read Attributes", "Read Attributes", "Read Attributes"},
        {0x100, "Write Attributes", "Write Attributes", "Write Attributes"},
        {0x10000, "Delete", "Delete", "Delete"},
        {0x20000, "Read Permissions", "Read Permissions", "Read Permissions"},
        {0x40000, "Change Permissions", "Change Permissions", "Change Permissions"},
        {0x80000, "Take Ownership", "Take Ownership", "Take Ownership"},
        {0x100000, "Synchronize", "Synchronize", "Synchronize"},
        {0x1000000, "Generic Read SACL", "Generic Read SACL", "Generic Read SACL"},
        {0x10000000, "Generic All", "Generic All", "Generic All"},
        {0x20000000, "Generic Execute", "Generic Execute", "Generic Execute"},
        {0x40000000, "Generic Write", "Generic Write", "Generic Write"},
        {0x80000000, "Generic Read", "Generic Read", "Generic Read"},
        {0x1F01FF, "Full Control", "Full Control", "Full Control"},
        {0x200, "Invalid DACL Access Mask", "Invalid DACL Access Mask", "Invalid DACL Access Mask"},
        {0x3, "Invalid DACL Access Mask", "Invalid DACL Access Mask", "Invalid DACL Access Mask"},
        {0, "Invalid DACL Access Mask", "Invalid DACL Access Mask", "Invalid DACL Access Mask"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TRV_GetDaclAccessMaskName(c.bit, 0), c.file) << std::hex << c.bit;
        EXPECT_STREQ(TRV_GetDaclAccessMaskName(c.bit, 1), c.directory) << std::hex << c.bit;
        EXPECT_STREQ(TRV_GetDaclAccessMaskName(c.bit, 2), c.both) << std::hex << c.bit;
        EXPECT_STREQ(TRV_GetDaclAccessMaskName(c.bit, 7), c.both) << std::hex << c.bit;
    }
}

TEST(DaclPermissions, SmallCodeTables)
{
    struct Case {
        const char* (*function)(uint32_t);
        uint32_t code;
        const char* text;
    } cases[] = {
        {TRV_GetDaclAccessModeDescription, 1, "Allow"},
        {TRV_GetDaclAccessModeDescription, 2, "Set"},
        {TRV_GetDaclAccessModeDescription, 3, "Deny"},
        {TRV_GetDaclAccessModeDescription, 4, "Revoke"},
        {TRV_GetDaclAccessModeDescription, 5, "Audit Success"},
        {TRV_GetDaclAccessModeDescription, 6, "Audit Failure"},
        {TRV_GetDaclAccessModeDescription, 0, "Invalid Access Mode"},
        {TRV_GetDaclAccessModeDescription, 7, "Invalid Access Mode"},
        {TRV_GetDaclAccessModeName, 1, "ALLOW"},
        {TRV_GetDaclAccessModeName, 2, "SET"},
        {TRV_GetDaclAccessModeName, 3, "DENY"},
        {TRV_GetDaclAccessModeName, 4, "REVOKE"},
        {TRV_GetDaclAccessModeName, 5, "SET_AUDIT_SUCCESS"},
        {TRV_GetDaclAccessModeName, 6, "SET_AUDIT_FAILURE"},
        {TRV_GetDaclAccessModeName, 0, "Invalid_Access_Mode"},
        {TRV_GetDaclAccessModeName, 7, "Invalid_Access_Mode"},
        {TRV_GetTrusteeTypeDescription, 0, "Unknown"},
        {TRV_GetTrusteeTypeDescription, 1, "User"},
        {TRV_GetTrusteeTypeDescription, 2, "Group"},
        {TRV_GetTrusteeTypeDescription, 3, "Domain"},
        {TRV_GetTrusteeTypeDescription, 4, "Alias"},
        {TRV_GetTrusteeTypeDescription, 5, "Well Known Group"},
        {TRV_GetTrusteeTypeDescription, 6, "Deleted"},
        {TRV_GetTrusteeTypeDescription, 7, "Invalid"},
        {TRV_GetTrusteeTypeDescription, 8, "Computer"},
        {TRV_GetTrusteeTypeDescription, 9, "Unknown Trustee Type"},
        {TRV_GetTrusteeFormDescription, 0, "SID"},
        {TRV_GetTrusteeFormDescription, 1, "NAME"},
        {TRV_GetTrusteeFormDescription, 2, "BAD-FORM"},
        {TRV_GetTrusteeFormDescription, 3, "OBJECTS-AND-SID"},
        {TRV_GetTrusteeFormDescription, 4, "OBJECTS-AND_NAME"},
        {TRV_GetTrusteeFormDescription, 5, "Unknown Trustee Form"},
        {TRV_GetSidTypeDescription, 0, "Unknown SID Type"},
        {TRV_GetSidTypeDescription, 1, "User"},
        {TRV_GetSidTypeDescription, 2, "Group"},
        {TRV_GetSidTypeDescription, 3, "Domain"},
        {TRV_GetSidTypeDescription, 4, "Alias"},
        {TRV_GetSidTypeDescription, 5, "Well Known Group"},
        {TRV_GetSidTypeDescription, 6, "Deleted Account"},
        {TRV_GetSidTypeDescription, 7, "Invalid SID Type"},
        {TRV_GetSidTypeDescription, 8, "Unknown SID Type"},
        {TRV_GetSidTypeDescription, 9, "Computer"},
        {TRV_GetSidTypeDescription, 10, "Unknown SID Type"},
        {TRV_GetDaclInheritanceName, 0, "No Inheritance"},
        {TRV_GetDaclInheritanceName, 1, "Files Inherit"},
        {TRV_GetDaclInheritanceName, 2, "Directories Inherit"},
        {TRV_GetDaclInheritanceName, 4, "Inherit Not Propagate"},
        {TRV_GetDaclInheritanceName, 8, "Childs Only Inherit"},
        {TRV_GetDaclInheritanceName, 16, "Inherited From Parent"},
        {TRV_GetDaclInheritanceName, 3, "Invalid Inheritance"},
        {TRV_GetDaclInheritanceName, 32, "Invalid Inheritance"},
        {TRV_GetUserPermissionName, 1, "View Reports"},
        {TRV_GetUserPermissionName, 2, "Manage Reports"},
        {TRV_GetUserPermissionName, 4, "Delete Reports"},
        {TRV_GetUserPermissionName, 8, "Backup Configuration"},
        {TRV_GetUserPermissionName, 16, "Restore Configuration"},
        {TRV_GetUserPermissionName, 32, "Manage Configuration"},
        {TRV_GetUserPermissionName, 64, "Manage Users"},
        {TRV_GetUserPermissionName, 128, "Add Commands"},
        {TRV_GetUserPermissionName, 256, "Manage Commands"},
        {TRV_GetUserPermissionName, 512, "Delete Commands"},
        {TRV_GetUserPermissionName, 1024, "Execute Commands"},
        {TRV_GetUserPermissionName, 2048, "Add Periodic Jobs"},
        {TRV_GetUserPermissionName, 4096, "Manage Periodic Jobs"},
        {TRV_GetUserPermissionName, 8192, "Delete Periodic Jobs"},
        {TRV_GetUserPermissionName, 0, "INV"},
        {TRV_GetUserPermissionName, 3, "INV"},
        {TRV_GetUserPermissionName, 16384, "INV"},
        {TRV_GetUserPermissionName, 0xFFFFFFFF, "INV"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.function(c.code), c.text) << c.code;
}

TEST(DaclDescriptions, InheritanceDescription)
{
    struct Case {
        uint32_t flags;
        const char* text;
    } cases[] = {
        {0, "No Inheritance"},
        {1, "Files Inherit"},
        {5, "Files Inherit, Inherit Not Propagate"},
        {31, "Files Inherit, Directories Inherit, Inherit Not Propagate, Childs Only Inherit, "
             "Inherited From Parent"},
        {32 | 2, "Directories Inherit"},
        {32, ""},
    };
    for (const Case& c : cases) {
        char buffer[260];
        EXPECT_EQ(TRV_BuildDaclInheritanceDescription(c.flags, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.text) << c.flags;
    }
}

TEST(DaclDescriptions, AccessMaskDescription)
{
    struct Case {
        uint32_t mask;
        uint32_t kind;
        const char* text;
    } cases[] = {
        {0, 0, "No Permissions"},
        {0x1F01FF, 1, "Full Control"},
        {0x1 | 0x8 | 0x80 | 0x20000 | 0x100000, 1,
         "List Directory, Read Extended Attributes, Read Attributes, Read Permissions, Synchronize"},
        {0x1F01FE, 0,
         "Write Data, Append Data, Read Extended Attributes, Write Extended Attributes, Execute, "
         "Delete Files, Read Attributes, Write Attributes, Delete, Read Permissions, Change Permissions, "
         "Take Ownership, Synchronize"},
        {0x80000000 | 0x1000000 | 0x10000000 | 0x40000000, 0,
         "Generic Read, Generic Write, Generic All, Generic Read SACL"},
        {0x21, 2, "Read Data / List Directory, Execute / Traverse Directory"},
        {0x200 | 0x10000, 0, "Delete"},  // unnamed bits add nothing
        {0x200, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[400];
        EXPECT_EQ(TRV_BuildDaclAccessMaskDescription(c.mask, c.kind, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.text) << std::hex << c.mask;
    }
}

// A name is added only while its length + the text so far + 3 stays below
// the buffer length; names that do not fit are left out, later ones tried.
TEST(DaclDescriptions, FittingRuleOnShortBuffers)
{
    struct Case {
        uint32_t mask;
        uint32_t length;
        const char* text;
    } cases[] = {
        // "Read Data" is 9: fits from length 13.
        {0x1, 13, "Read Data"},
        {0x1, 12, ""},
        // the second name "Write Data" (10) needs 9 + 10 + 3 < length.
        {0x3, 22, "Read Data"},
        {0x3, 23, "Read Data, Write Data"},
        // a long name left out, a later short one still added
        {0x8 | 0x10000, 20, "Delete"},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.length, 'x');
        EXPECT_EQ(TRV_BuildDaclAccessMaskDescription(c.mask, 0, buffer.data(), c.length), 1);
        EXPECT_STREQ(buffer.data(), c.text) << std::hex << c.mask << " " << std::dec << c.length;
    }

    // "Files Inherit" (13) then "Directories Inherit" (19): 13 + 19 + 3 = 35.
    char inheritance[35];
    EXPECT_EQ(TRV_BuildDaclInheritanceDescription(3, inheritance, sizeof(inheritance)), 1);
    EXPECT_STREQ(inheritance, "Files Inherit");
    char wider[36];
    EXPECT_EQ(TRV_BuildDaclInheritanceDescription(3, wider, sizeof(wider)), 1);
    EXPECT_STREQ(wider, "Files Inherit, Directories Inherit");
    EXPECT_EQ(TRV_BuildDaclAccessMaskDescription(1, 0, nullptr, 10), 0);
}

TEST(DaclDescriptions, PermissionsListForm)
{
    TRV_ConfigObj object;
    object.AddField("Stale", "1", 0);
    EXPECT_EQ(TRV_BuildDaclPermissionsList(0x1 | 0x200 | 0x80000000, 0, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"Read Data", "1"},
                                        {"Generic Read", "2147483648"},
                                        {"Unknown Permissions 0x200", "512"}}));

    EXPECT_EQ(TRV_BuildDaclPermissionsList(0x1 | 0x20, 1, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"List Directory", "1"}, {"Traverse Directory", "32"}}));

    EXPECT_EQ(TRV_BuildDaclPermissionsList(0, 0, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"No Permissions", "0"}}));

    EXPECT_EQ(TRV_BuildDaclPermissionsList(0x1F01FF, 0, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"Full Control", "2032127"}}));

    EXPECT_EQ(TRV_BuildDaclPermissionsList(0xEE0FE00, 0, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"Unknown Permissions 0xEE0FE00", "249626112"}}));
    EXPECT_EQ(TRV_BuildDaclPermissionsList(1, 0, nullptr), 0);
}

TEST(DaclDescriptions, InheritanceListForm)
{
    TRV_ConfigObj object;
    object.AddField("Kept", "x", 0);
    EXPECT_EQ(TRV_BuildDaclInheritanceList(1 | 8 | 64, &object), 1);
    EXPECT_EQ(FieldsOf(object), (Fields{{"Kept", "x"}, {"Files Inherit", "1"}, {"Childs Only Inherit", "8"}}));
    TRV_ConfigObj none;
    EXPECT_EQ(TRV_BuildDaclInheritanceList(0, &none), 1);
    EXPECT_EQ(FieldsOf(none), (Fields{{"No Inheritance", "0"}}));
    EXPECT_EQ(TRV_BuildDaclInheritanceList(1, nullptr), 0);
}

TEST(DaclDescriptions, RuleDescriptions)
{
    char buffer[260];
    EXPECT_EQ(TRV_BuildDaclRuleDescription(3, 0x10000, 0, 0, "ignored", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Deny(Anyone): Delete");
    EXPECT_EQ(TRV_BuildDaclRuleDescription(1, 0x1 | 0x20, 1, 1, "alice", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Allow(alice): List Directory, Traverse Directory");
    EXPECT_EQ(TRV_BuildDaclRuleDescription(9, 0, 0, 1, "bob", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Invalid Access Mode(bob): No Permissions");

    CodeList codes{2, 10, 99};
    EXPECT_EQ(TRV_BuildDaclRuleDescription(2, &codes.List, 1, "staff", buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Set(staff): Read Data, Delete, Invalid DACL Permission");
    CodeList empty{};
    EXPECT_EQ(TRV_BuildDaclRuleDescription(1, &empty.List, 0, nullptr, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Allow(Anyone): No Permissions");

    // The head itself does not fit.
    char small[8];
    EXPECT_EQ(TRV_BuildDaclRuleDescription(3, 0x10000, 0, 0, nullptr, small, sizeof(small)), 0);
    EXPECT_EQ(TRV_BuildDaclRuleDescription(3, &codes.List, 0, nullptr, small, sizeof(small)), 0);
}

TEST(DaclDescriptions, ListStrings)
{
    CodeList codes{1, 5, 24};
    char buffer[260];
    EXPECT_EQ(TRV_BuildDaclPermissionsListString(&codes.List, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "Full Control, Read Attributes, Directory Delete Files");
    EXPECT_EQ(TRV_BuildDaclPermissionsNamesString(&codes.List, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "FULL_CONTROL READ_ATTRS DIR_DELETE_CHILD");
    // The names string reads back through the keyword parser.
    EXPECT_EQ(TRV_GetDaclPermission("DIR_DELETE_CHILD"), 24u);

    CodeList empty{};
    EXPECT_EQ(TRV_BuildDaclPermissionsListString(&empty.List, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "No Permissions");
    EXPECT_EQ(TRV_BuildDaclPermissionsNamesString(&empty.List, buffer, sizeof(buffer)), 1);
    EXPECT_STREQ(buffer, "");

    // Too short for the second entry: 0, the first entry kept.
    // "Full Control" (12) + "Read Attributes" (15) + 3 = 30.
    char shortBuffer[30];
    EXPECT_EQ(TRV_BuildDaclPermissionsListString(&codes.List, shortBuffer, sizeof(shortBuffer)), 0);
    EXPECT_STREQ(shortBuffer, "Full Control");
    // "FULL_CONTROL" (12) + "READ_ATTRS" (10) + 3 = 25.
    char namesBuffer[25];
    EXPECT_EQ(TRV_BuildDaclPermissionsNamesString(&codes.List, namesBuffer, sizeof(namesBuffer)), 0);
    EXPECT_STREQ(namesBuffer, "FULL_CONTROL");
    char namesWider[26];
    EXPECT_EQ(TRV_BuildDaclPermissionsNamesString(&codes.List, namesWider, sizeof(namesWider)), 0);
    EXPECT_STREQ(namesWider, "FULL_CONTROL READ_ATTRS");
}
