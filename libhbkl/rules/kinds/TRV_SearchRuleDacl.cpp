#include "rules/kinds/TRV_SearchRuleDacl.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/TRV_HbkSecurityDescr.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Acl.h"
#include "fs/TRV_FileTask.h"
#include "fs/TRV_Users.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlElement.h"
#include "xml/TRV_XmlExporter.h"

namespace {

// Capacity of the exported permission names (the longest keyword is 17
// characters; more room is made for longer lists).
constexpr uint32_t kNamesSize = 520;

const uint32_t kXmlOperators[] = {TRV_RULE_OP_EQ, TRV_RULE_OP_NE};

// The access mode every entry of a POSIX ACL has.
constexpr uint32_t kEntryAccessMode = TRV_DACL_ACCESS_ALLOW;

bool HasDomain(const char* account)
{
    return strchr(account, '\\') != nullptr || strchr(account, '@') != nullptr;
}

// The account's name and, when wanted, its domain, upper-cased (ASCII).
void SplitUpper(const char* account, char* name, uint32_t nameSize, char* domain, uint32_t domainSize)
{
    char plainName[TRV_SEARCH_TEXT_SIZE] = "";
    char plainDomain[TRV_SEARCH_TEXT_SIZE] = "";
    if (HasDomain(account) || domain) {
        TRV_SplitAccountName(account, plainName, sizeof(plainName), plainDomain, sizeof(plainDomain));
    } else {
        TRV_StrnCpy(plainName, account, sizeof(plainName));
    }
    TRV_StrCopyToUpper(plainName, name, nameSize);
    if (domain)
        TRV_StrCopyToUpper(plainDomain, domain, domainSize);
}

const char* MatchModeName(uint32_t mode)
{
    switch (mode) {
    case TRV_DACL_MATCH_ANY:
        return "ANY";
    case TRV_DACL_MATCH_ALL:
        return "ALL";
    default:
        return "INV";
    }
}

}  // namespace

TRV_SearchRule* TRV_SearchRuleFactory::CreateRuleDacl(uint32_t, const char*)
{
    return MakeRule<TRV_SearchRuleDacl>(
        "TRV_SearchRuleFactory::CreateRuleDacl: Cannot create TRV_SearchRuleDacl");
}

TRV_SearchRuleDacl::TRV_SearchRuleDacl() : TRV_SearchRule(TRV_RULE_TYPE_DACL, "DACL") {}

TRV_SearchRuleDacl::~TRV_SearchRuleDacl()
{
    ClearAll();
}

int TRV_SearchRuleDacl::ClearAll()
{
    m_Permissions.Clear();
    return 1;
}

int TRV_SearchRuleDacl::AddPermission(uint32_t permission)
{
    return m_Permissions.AddItemToTail(permission, permission);
}

void TRV_SearchRuleDacl::SetUserName(const char* name)
{
    TRV_StrnCpy(m_UserName, name, sizeof(m_UserName));
}

int TRV_SearchRuleDacl::MatchPermissions(uint32_t accessMask) const
{
    if (m_Permissions.Count() == 0)
        return 1;
    const bool any = m_MatchMode == TRV_DACL_MATCH_ANY;
    for (auto* node = m_Permissions.GetHead(); node; node = node->m_Next) {
        const uint32_t mask = TRV_GetDaclPermissionAccessMask(static_cast<uint32_t>(node->m_Item));
        const bool contained = (accessMask & mask) == mask;
        if (any && contained)
            return 1;
        if (!any && !contained)
            return 0;
    }
    return any ? 0 : 1;
}

int TRV_SearchRuleDacl::MatchUser(const char* accountName) const
{
    if (!accountName)
        return 0;
    const bool withDomain = m_UserDomainUpper[0] != '\0';
    char name[TRV_SEARCH_TEXT_SIZE];
    char domain[TRV_SEARCH_TEXT_SIZE];
    SplitUpper(accountName, name, sizeof(name), withDomain ? domain : nullptr, sizeof(domain));
    if (strcmp(name, m_UserNameUpper) != 0)
        return 0;
    return !withDomain || strcmp(domain, m_UserDomainUpper) == 0;
}

int TRV_SearchRuleDacl::BuildDescription(char* buffer, uint32_t size) const
{
    if (!buffer || size == 0)
        return 0;
    return TRV_BuildDaclRuleDescription(m_AccessMode, &m_Permissions, HasUser() ? 1 : 0, m_UserName,
                                        buffer, size);
}

int TRV_SearchRuleDacl::Init(TRV_HbkConfig*, TRV_HbkConfigUser*, TRV_ConfigObj*, TRV_SearchOperation*)
{
    m_UserNameUpper[0] = '\0';
    m_UserDomainUpper[0] = '\0';
    if (!HasUser())
        return 1;
    // A trustee written with a domain is compared with it; the plain name of
    // a local account leaves the domain out.
    SplitUpper(m_UserName, m_UserNameUpper, sizeof(m_UserNameUpper),
               HasDomain(m_UserName) ? m_UserDomainUpper : nullptr, sizeof(m_UserDomainUpper));
    return 1;
}

int TRV_SearchRuleDacl::Serialize(TRV_ConfigObj* object) const
{
    if (!TRV_SearchRule::Serialize(object))
        return 0;
    if (!object->AddField("Operator", m_Operator, 1) || !object->AddField("AccessMode", m_AccessMode, 1) ||
        !object->AddField("MatchMode", m_MatchMode, 1) || !object->AddField("UserMode", m_UserMode, 1) ||
        !object->AddField("UserName", m_UserName, 1))
        return 0;
    TRV_ConfigObj* permissions = object->AddConfigObj("Permissions");
    if (!permissions) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDacl::Serialize: cannot add permission list object");
        return 0;
    }
    for (auto* node = m_Permissions.GetHead(); node; node = node->m_Next) {
        const uint32_t code = static_cast<uint32_t>(node->m_Item);
        if (!permissions->AddField(TRV_GetDaclPermissionName(code), code, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SearchRuleDacl::Serialize: cannot add permission to the config object");
            return 0;
        }
    }
    return 1;
}

int TRV_SearchRuleDacl::Deserialize(TRV_XmlElement* element)
{
    ClearAll();
    if (!element)
        return 0;
    const char* value = element->GetValue();
    if (!*value) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDacl::ImportXml: The DACL permissions list is empty");
        return 0;
    }
    const TRV_ConfigObj* properties = element->GetProperties();
    char upper[TRV_SEARCH_TEXT_SIZE];

    const char* text = properties->GetField("OP");
    if (text && *text) {
        TRV_StrCopyToUpper(text, upper, sizeof(upper));
        if (!FindOperator(upper, kXmlOperators, sizeof(kXmlOperators) / sizeof(kXmlOperators[0]),
                          &m_Operator)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDacl::ImportXml: Unsupported rule operator - %s", upper);
            return 0;
        }
    }
    text = properties->GetField("ACCESS-MODE");
    if (text && *text) {
        TRV_StrCopyToUpper(text, upper, sizeof(upper));
        uint32_t mode = 0;
        for (uint32_t m = TRV_DACL_ACCESS_ALLOW; m <= TRV_DACL_ACCESS_SET_AUDIT_FAILURE && !mode; ++m) {
            if (strcmp(upper, TRV_GetDaclAccessModeName(m)) == 0)
                mode = m;
        }
        if (!mode) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDacl::ImportXml: Unsupported DACL access mode - %s",
                       upper);
            return 0;
        }
        m_AccessMode = mode;
    }
    text = properties->GetField("MATCH-MODE");
    if (text && *text) {
        TRV_StrCopyToUpper(text, upper, sizeof(upper));
        if (strcmp(upper, "ANY") == 0) {
            m_MatchMode = TRV_DACL_MATCH_ANY;
        } else if (strcmp(upper, "ALL") == 0) {
            m_MatchMode = TRV_DACL_MATCH_ALL;
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_SearchRuleDacl::ImportXml: Unsupported DACL permissions match mode - %s", upper);
            return 0;
        }
    }
    text = properties->GetField("USER");
    if (text && *text) {
        SetUserName(text);
        m_UserMode = 1;
    }

    uint32_t position = 0;
    char token[TRV_SEARCH_TEXT_SIZE];
    while (TRV_GetToken1(value, &position, token, sizeof(token))) {
        const uint32_t permission = TRV_GetDaclPermission(token);
        if (!permission) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchRuleDacl::ImportXml: Unsupported DACL permission - %s",
                       token);
            return 0;
        }
        if (!AddPermission(permission))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleDacl::Deserialize(TRV_ConfigObj* object)
{
    ClearAll();
    if (!TRV_SearchRule::Deserialize(object))
        return 0;
    object->GetField("Operator", &m_Operator);
    object->GetField("AccessMode", &m_AccessMode);
    object->GetField("MatchMode", &m_MatchMode);
    object->GetField("UserMode", &m_UserMode);
    object->GetField("UserName", m_UserName, sizeof(m_UserName));
    const TRV_ConfigObj* permissions = object->GetConfigObj("Permissions");
    if (!permissions)
        return 1;
    for (uint32_t i = 0; i < permissions->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!permissions->GetFieldByIndex(i, &field) || !field->GetValue())
            continue;
        if (!AddPermission(static_cast<uint32_t>(strtoul(field->GetValue(), nullptr, 10))))
            return 0;
    }
    return 1;
}

int TRV_SearchRuleDacl::ExportXml(uint32_t level, TRV_XmlExporter* exporter) const
{
    if (!exporter)
        return 0;
    // Room for every keyword and its blank, at least the usual 520.
    std::vector<char> names(std::max<size_t>(kNamesSize, m_Permissions.Count() * 32u + 1));
    TRV_BuildDaclPermissionsNamesString(&m_Permissions, names.data(), static_cast<uint32_t>(names.size()));
    const char* op = GetOpDescriptorEx(m_Operator);
    const char* accessMode = TRV_GetDaclAccessModeName(m_AccessMode);
    const char* matchMode = MatchModeName(m_MatchMode);
    if (HasUser())
        return exporter->AddElement(level, "dacl", names.data(),
                                    {{"op", op}, {"access-mode", accessMode}, {"match-mode", matchMode},
                                     {"user", m_UserName}});
    return exporter->AddElement(level, "dacl", names.data(),
                                {{"op", op}, {"access-mode", accessMode}, {"match-mode", matchMode}});
}

int TRV_SearchRuleDacl::DoProcess(TRV_FileTask* task, TRV_Event*, uint32_t searchFlags,
                                  tagTRV_SEARCH_RESULT* result) const
{
    result->State = TRV_SEARCH_STATE_NO_MATCH;
    result->Status = 0;
    std::vector<tagTRV_ACL_ENTRY> entries;
    uint32_t error = TRV_ERR_NONE;
    if (!TRV_GetFileAcl(task->GetFullName(), &entries, nullptr, &error)) {
        // An unreadable list is no match, not an evaluation failure.
        result->Status = error;
        return 1;
    }
    const bool withUser = HasUser();
    const tagTRV_ACL_ENTRY* found = nullptr;
    for (const tagTRV_ACL_ENTRY& entry : entries) {
        if (kEntryAccessMode != m_AccessMode || !MatchPermissions(entry.AccessMask))
            continue;
        if (withUser && !MatchUser(entry.Trustee.c_str()))
            continue;
        found = &entry;
        break;
    }
    const bool match = m_Operator == TRV_RULE_OP_EQ ? found != nullptr : found == nullptr;
    if (!match)
        return 1;
    char matchData[TRV_SEARCH_TEXT_SIZE] = "";
    if (searchFlags & TRV_SEARCH_FLAG_MATCH_DATA)
        TRV_BuildDaclRuleDescription(m_AccessMode, found ? found->AccessMask : 0,
                                     task->GetTaskType() != 1 ? 1 : 0, withUser ? 1 : 0, m_UserName,
                                     matchData, sizeof(matchData));
    SetMatch(result, searchFlags, matchData);
    return 1;
}

void TRV_SearchRuleDacl::GetFileInfoFlags(uint32_t*) const {}
