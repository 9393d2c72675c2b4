// TRV_HbkUserList: the server's own user accounts in list order, owned by
// the user configuration and stored there under "UserList". Each node holds
// one account (owned by the list), with the account's UserId as node id and
// its UserName as node name. Not thread-safe: the owner guards it.
//
// Stored form: one child object per account, in list order, named by the
// account's UserName (TRV_HbkUser keys). An account read without a readable
// "Permissions" value gets no permission at all. An account read without a
// "Password" key keeps the password of the account with the same id and
// name that the list held before the read, so that a list sent to a client
// without its passwords can come back without losing them.
#pragma once

#include <cstdint>

#include "config/TRV_HbkUser.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;

class TRV_HbkUserList : public TRV_List<TRV_HbkUser*> {
public:
    TRV_HbkUserList();
    ~TRV_HbkUserList() override;

    // Deletes every account and node; NextUserId keeps its value. 1.
    int ClearAll();

    // Adds an account under the next user id. When an account has exactly
    // that name, that account goes out unchanged and 1 is given (callers
    // that must not overwrite test IsUserExists first). A null text is the
    // empty text; a name or password longer than 259 bytes is refused.
    int AddUser(const char* userName, const char* password, uint32_t permissions, TRV_HbkUser** user);

    // Delete the first account with that name / id; 0 when none.
    int DeleteUser(const char* userName);
    int DeleteUser(uint32_t userId);

    int IsUserExists(const char* userName) const { return GetListItem(userName) ? 1 : 0; }
    int GetUser(uint32_t userId, TRV_HbkUser** user) const { return GetItem(userId, user); }
    int GetUser(const char* userName, TRV_HbkUser** user) const { return GetItem(userName, user); }

    uint32_t GetNextUserId() const { return m_NextUserId; }

    // Appends one child per account; the object is not cleared first.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the accounts with those of the object's children. A failure
    // leaves the accounts read before it.
    int Deserialize(const TRV_ConfigObj* object);

    // Copies another list through a temporary object "UserList".
    int SetContent(const TRV_HbkUserList* other);
    // A new list with this one's accounts; null when it cannot be made.
    TRV_HbkUserList* Clone() const;

    // Prints "<id> - <name>" per account, or "No users to display.", to the
    // standard output. Passwords are never printed. 1.
    int Show() const;

private:
    uint32_t m_NextUserId;
};
