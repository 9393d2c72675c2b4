// TRV_SearchRuleDacl: the rule of the keyword "DACL" (type 33). It matches a
// file by the entries of its access-control list: whether it has (operator
// EQ) or has not (NE) an entry of the rule's access mode that grants any or
// all of the listed permissions, optionally for one trustee. On this
// platform the list is the file's POSIX access ACL (or its mode bits), whose
// entries are all "allow" entries (TRV_Acl.h), so DENY, SET, REVOKE and the
// audit modes never find an entry. Made by the rule factory, owned by the
// rule list that holds it; after Init it is only read, by any number of
// threads (each evaluation reads the ACL into its own buffers).
#pragma once

#include <cstdint>

#include "containers/TRV_List.h"
#include "rules/TRV_SearchRule.h"

// Permission match modes.
constexpr uint32_t TRV_DACL_MATCH_ANY = 0;
constexpr uint32_t TRV_DACL_MATCH_ALL = 1;

// Access modes.
constexpr uint32_t TRV_DACL_ACCESS_ALLOW = 1;
constexpr uint32_t TRV_DACL_ACCESS_SET = 2;
constexpr uint32_t TRV_DACL_ACCESS_DENY = 3;
constexpr uint32_t TRV_DACL_ACCESS_REVOKE = 4;
constexpr uint32_t TRV_DACL_ACCESS_SET_AUDIT_SUCCESS = 5;
constexpr uint32_t TRV_DACL_ACCESS_SET_AUDIT_FAILURE = 6;

class TRV_SearchRuleDacl : public TRV_SearchRule {
public:
    TRV_SearchRuleDacl();
    ~TRV_SearchRuleDacl() override;

    // "Allow(Anyone): Read Data, Execute" (the trustee in place of Anyone).
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Prepares the trustee comparison (upper-cased name and domain); 1.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Operator", "AccessMode", "MatchMode",
    // "UserMode", "UserName" and the child object "Permissions" (one field
    // per permission, named by its keyword, holding its code).
    int Serialize(TRV_ConfigObj* object) const override;
    // <dacl op='EQ' access-mode='ALLOW' match-mode='ANY' user='bob'>
    // READ_DATA WRITE_DATA</dacl>.
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    // A file whose ACL cannot be read does not match: the state stays 2, the
    // status holds the error number and the result is 1.
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Adds nothing.
    void GetFileInfoFlags(uint32_t* flags) const override;
    // Empties the permission list; 1.
    int ClearAll();

    // 1 when the listed permissions' access masks lie within the entry's
    // mask: any one of them (ANY) or every one (ALL); 1 for an empty list.
    int MatchPermissions(uint32_t accessMask) const;
    // 1 when the account name equals the rule's trustee ignoring ASCII case.
    // A trustee written with a domain ("DOMAIN\name" or "name@domain")
    // matches only accounts of that domain; one without a domain matches the
    // name in any domain. Init must have run.
    int MatchUser(const char* accountName) const;

    // Appends a permission code (TRV_GetDaclPermission); 0 when no node can
    // be made.
    int AddPermission(uint32_t permission);
    TRV_List<unsigned long>* GetPermissionList() { return &m_Permissions; }
    const TRV_List<unsigned long>* GetPermissionList() const { return &m_Permissions; }

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    uint32_t GetMatchMode() const { return m_MatchMode; }
    void SetMatchMode(uint32_t mode) { m_MatchMode = mode; }
    uint32_t GetAccessMode() const { return m_AccessMode; }
    void SetAccessMode(uint32_t mode) { m_AccessMode = mode; }
    uint32_t GetUserMode() const { return m_UserMode; }
    void SetUserMode(uint32_t mode) { m_UserMode = mode; }
    const char* GetUserName() const { return m_UserName; }
    // Keeps at most 259 characters.
    void SetUserName(const char* name);

private:
    // 1 when a trustee is given (UserMode set and a name).
    bool HasUser() const { return m_UserMode != 0 && m_UserName[0] != '\0'; }

    uint32_t m_Operator = 0;
    uint32_t m_MatchMode = TRV_DACL_MATCH_ANY;
    uint32_t m_AccessMode = TRV_DACL_ACCESS_ALLOW;
    // Mutable: the list functions of the permission tables take a list that
    // they only read.
    mutable TRV_List<unsigned long> m_Permissions;
    uint32_t m_UserMode = 0;
    char m_UserName[TRV_SEARCH_TEXT_SIZE] = {};
    // Made by Init: the trustee's name upper-cased, and its domain
    // upper-cased when it was written with one (else empty).
    char m_UserNameUpper[TRV_SEARCH_TEXT_SIZE] = {};
    char m_UserDomainUpper[TRV_SEARCH_TEXT_SIZE] = {};
};
