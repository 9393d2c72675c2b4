#include "config/TRV_HbkUserList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

namespace {

constexpr const char* KEY_PASSWORD = "Password";

struct KeptPassword {
    uint32_t UserId;
    std::string UserName;
    std::string Password;
};

}  // namespace

TRV_HbkUserList::TRV_HbkUserList() : m_NextUserId(0)
{
    SetObjectValid(1);
}

TRV_HbkUserList::~TRV_HbkUserList()
{
    ClearAll();
}

int TRV_HbkUserList::ClearAll()
{
    while (Node* node = GetHead()) {
        TRV_HbkUser* user = node->m_Item;
        DeleteListItem(node);
        delete user;
    }
    return 1;
}

int TRV_HbkUserList::AddUser(const char* userName, const char* password, uint32_t permissions,
                             TRV_HbkUser** user)
{
    if (!userName)
        userName = "";
    if (!password)
        password = "";
    TRV_HbkUser* existing = nullptr;
    if (GetItem(userName, &existing)) {
        if (user)
            *user = existing;
        return 1;
    }
    if (strlen(userName) >= TRV_MAX_NAME) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::AddUser: user name is too long - %.64s...", userName);
        return 0;
    }
    if (strlen(password) >= TRV_MAX_NAME) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::AddUser: password of user %s is too long", userName);
        return 0;
    }

    TRV_HbkUser* added = new (std::nothrow) TRV_HbkUser();
    if (!added || !added->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::AddUser: Cannot create user object");
        delete added;
        return 0;
    }
    if (!AddItemToTail(added, userName, m_NextUserId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::AddUser: Cannot add user to the user list");
        delete added;
        return 0;
    }
    added->SetUserId(m_NextUserId);
    added->SetUserName(userName);
    added->SetPermissions(permissions);
    if (!added->SetPassword(password)) {
        DeleteUser(m_NextUserId);
        return 0;
    }
    ++m_NextUserId;
    if (user)
        *user = added;
    return 1;
}

int TRV_HbkUserList::DeleteUser(const char* userName)
{
    Node* node = GetListItem(userName);
    if (!node)
        return 0;
    TRV_HbkUser* user = node->m_Item;
    DeleteListItem(node);
    delete user;
    return 1;
}

int TRV_HbkUserList::DeleteUser(uint32_t userId)
{
    Node* node = GetListItem(userId);
    if (!node)
        return 0;
    TRV_HbkUser* user = node->m_Item;
    DeleteListItem(node);
    delete user;
    return 1;
}

int TRV_HbkUserList::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        const TRV_HbkUser* user = node->m_Item;
        TRV_ConfigObj* child = new (std::nothrow) TRV_ConfigObj(user->GetUserName(), object);
        if (!child || !child->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::Serialize: cannot create user config object");
            delete child;
            return 0;
        }
        if (!user->Serialize(child) || !object->AddField(child)) {
            delete child;
            return 0;
        }
    }
    return 1;
}

int TRV_HbkUserList::Deserialize(const TRV_ConfigObj* object)
{
    std::vector<KeptPassword> kept;
    for (const Node* node = GetHead(); node; node = node->m_Next)
        kept.push_back({node->m_Item->GetUserId(), node->m_Item->GetUserName(), node->m_Item->GetPassword()});
    ClearAll();
    if (!object)
        return 0;

    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        const TRV_ConfigObj* child = static_cast<const TRV_ConfigObj*>(field);
        TRV_HbkUser* user = new (std::nothrow) TRV_HbkUser();
        if (!user || !user->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::Deserialize: Cannot create user object");
            delete user;
            return 0;
        }
        // An account stored without readable permissions is given none,
        // not the all-granting mask of a new account.
        user->SetPermissions(0);
        if (!user->Deserialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::Deserialize: Cannot deserialize user object");
            delete user;
            return 0;
        }
        if (!child->IsFieldExists(KEY_PASSWORD)) {
            for (const KeptPassword& old : kept) {
                if (old.UserId == user->GetUserId() && old.UserName == user->GetUserName()) {
                    user->SetVerifier(old.Password.c_str());
                    break;
                }
            }
        }
        const char* name = user->GetUserName();
        int added = *name ? AddItemToTail(user, name, user->GetUserId()) : AddItemToTail(user, user->GetUserId());
        if (!added) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkUserList::Deserialize: Cannot deserialize user object");
            delete user;
            return 0;
        }
        uint32_t next = user->GetUserId() + 1;
        if (m_NextUserId < next)
            m_NextUserId = next;
    }
    return 1;
}

int TRV_HbkUserList::SetContent(const TRV_HbkUserList* other)
{
    if (!other)
        return 0;
    if (other == this)
        return 1;
    TRV_ConfigObj copy("UserList", nullptr);
    if (!copy.IsObjectValid() || !other->Serialize(&copy))
        return 0;
    return Deserialize(&copy);
}

TRV_HbkUserList* TRV_HbkUserList::Clone() const
{
    TRV_HbkUserList* list = new (std::nothrow) TRV_HbkUserList();
    if (!list)
        return nullptr;
    if (!list->IsObjectValid() || !list->SetContent(this)) {
        delete list;
        return nullptr;
    }
    return list;
}

int TRV_HbkUserList::Show() const
{
    if (!GetHead()) {
        printf("No users to display.\n");
        return 1;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next)
        printf("%" PRIu32 " - %s\n", node->m_Item->GetUserId(), node->m_Item->GetUserName());
    return 1;
}
