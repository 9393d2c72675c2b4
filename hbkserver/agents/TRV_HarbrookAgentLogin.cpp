// TRV_HarbrookAgent: the login of a connection. Mode 2 (the server's own
// accounts): the first request names the user and is answered the salt and
// cost of the account's stored verifier (a name without an account gets a
// salt made of the name, of the same form, and the same cost: the answer
// does not tell which names exist, and neither costs the server a key
// derivation); the second carries the proof, which the stored verifier
// checks. Mode 1 (the operating system's logon): the password, accepted
// only inside TLS, is checked against a server user's stored verifier, else
// by PAM. Both wait out the brake of earlier failures of the address and the
// name first; a login the brake refuses unchecked carries the reason and the
// time to wait as "LoginMessage". The lines of failed and refused logins
// go through the guard's throttles: a flood of them writes one line per
// address and minute, at most ten a minute of each kind, and a summary.
#include "agents/TRV_HarbrookAgent.h"

#include <memory>
#include <mutex>
#include <string>

#include "agents/TRV_HbkLoginGuard.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "digest/TRV_SecureToken.h"
#include "net/TRV_NetServerAgent.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kLoginAllPermissions = 0xFFFFFFFFu;
constexpr const char* kLoginRetry = "Please, login with a valid user name and password.";

// The secret of this process from which the salts of unknown names are made.
const std::string& DecoySecret()
{
    static const std::string secret = TRV_RandomHex(32);
    return secret;
}

// The throttle of a kind of login line: the guard's, which the server's
// connections share; without a guard, the process's own.
TRV_ReportThrottle& LoginLines(TRV_HbkLoginGuard* guard, TRV_HbkLoginGuard::Line line)
{
    static TRV_ReportThrottle unguarded[static_cast<size_t>(TRV_HbkLoginGuard::Line::Count)];
    return guard ? guard->GetReports(line) : unguarded[static_cast<size_t>(line)];
}

constexpr const char* kFailedLines = "User authentication failed";

}  // namespace

int TRV_HarbrookAgent::FindAccount(const char* userName, uint32_t* clientUserId, uint32_t* permissions,
                                   std::string* verifier)
{
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    TRV_HbkUser* user = nullptr;
    if (!m_UserConfig->GetUserList()->GetUser(userName, &user) || !user)
        return 0;
    *clientUserId = user->GetUserId();
    *permissions = user->GetPermissions();
    *verifier = user->GetPassword();
    return 1;
}

int TRV_HarbrookAgent::WaitForLoginTurn(const std::string& userName)
{
    m_LoginRefusal.clear();
    if (!m_LoginGuard)
        return 1;
    const std::string& address = m_Connection->GetPeerAddress();
    // The connection's own thread sleeps out short waits; the connections
    // that have not logged in are bounded in number and time.
    int nameWaited = 0;
    const int proven = m_Connection->IsFromProvenAddress();
    for (;;) {
        uint32_t wait = 0, seconds = 0;
        switch (m_LoginGuard->Begin(address, userName, &wait, &seconds, &nameWaited, proven)) {
        case TRV_HbkLoginGuard::Turn::Go:
            return 1;
        case TRV_HbkLoginGuard::Turn::Wait:
            // The server's wait, not the client's: the slot may go to a
            // newer connection meanwhile.
            m_Connection->SetHeldBack(1);
            TRV_Sleep(wait);
            m_Connection->SetHeldBack(0);
            continue;
        case TRV_HbkLoginGuard::Turn::Delayed:
            LoginLines(m_LoginGuard, TRV_HbkLoginGuard::Line::Delayed)
                .Report(TRV_REPORT, TRV_LEVEL_ERROR, address, "User authentication failed (delayed after failed logins)",
                        "User authentication failed (the login of %s from %s is delayed after failed logins; try "
                        "again in %u seconds)",
                        userName.c_str(), address.c_str(), seconds);
            m_LoginRefusal = "The login is delayed after failed logins from this address: try again in " +
                             std::to_string(seconds) + " seconds.";
            return 0;
        case TRV_HbkLoginGuard::Turn::LockedOut:
            LoginLines(m_LoginGuard, TRV_HbkLoginGuard::Line::LockedOut)
                .Report(TRV_REPORT, TRV_LEVEL_ERROR, address,
                        "User authentication failed (locked out after too many failed logins)",
                        "User authentication failed (too many failed logins of %s or from %s; try again in %u "
                        "seconds)",
                        userName.c_str(), address.c_str(), seconds);
            m_LoginRefusal = "Logins from this address are locked out after too many failed logins: try again in " +
                             std::to_string(seconds) + " seconds.";
            return 0;
        }
    }
}

void TRV_HarbrookAgent::EndLoginTurn(const std::string& userName, int succeeded)
{
    if (m_LoginGuard)
        m_LoginGuard->Finish(m_Connection->GetPeerAddress(), userName, succeeded);
}

int TRV_HarbrookAgent::LoginWithProof(const std::string& userName, TRV_ConfigObj* loginData, TRV_ConfigObj* results,
                                      uint32_t* status, uint32_t* clientUserId, uint32_t* permissions,
                                      int* answered)
{
    std::string proof;
    std::string verifierText;
    tagTRV_LOGIN_VERIFIER verifier;
    if (!loginData->GetField("AuthSig", &proof) || proof.empty()) {
        // First step: the salt and cost; the proof must follow on this
        // connection.
        uint32_t id = TRV_HBK_NO_CLIENT_USER, bits = 0;
        std::string salt;
        uint32_t iterations = TRV_HbkUser::GetVerifierIterations();
        if (FindAccount(userName.c_str(), &id, &bits, &verifierText) &&
            TRV_ParseLoginVerifier(verifierText.c_str(), &verifier)) {
            salt = verifier.Salt;
            iterations = verifier.Iterations;
        } else {
            salt = TRV_MakeDecoySalt(DecoySecret(), userName.c_str());
        }
        if (salt.empty() || !results->AddField("LoginStatus", 0u, 1) || !results->AddField("Salt", salt.c_str(), 1) ||
            !results->AddField("Iterations", iterations, 1)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
            return 0;
        }
        m_LoginSalt = salt;
        m_LoginUserName = userName;
        *answered = 1;
        return 1;
    }

    // Second step: the proof of the pending login, checked against the
    // account as it is now (its rights too).
    const bool pending = !m_LoginSalt.empty() && m_LoginUserName == userName;
    const std::string salt = m_LoginSalt;
    m_LoginSalt.clear();
    if (!WaitForLoginTurn(userName))
        return 1;
    if (pending && FindAccount(userName.c_str(), clientUserId, permissions, &verifierText) &&
        TRV_ParseLoginVerifier(verifierText.c_str(), &verifier) && verifier.Salt == salt) {
        const std::string message =
            TRV_MakeLoginMessage(userName.c_str(), m_Connection->GetLoginNonce().c_str(), salt.c_str());
        *status = TRV_CheckLoginProof(verifier, message.c_str(), proof.c_str()) ? 1 : 0;
    }
    EndLoginTurn(userName, *status ? 1 : 0);
    if (!*status && LoginLines(m_LoginGuard, TRV_HbkLoginGuard::Line::Failed)
                        .Report(TRV_REPORT, TRV_LEVEL_ERROR, m_Connection->GetPeerAddress(), kFailedLines,
                                "User authentication failed."))
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kLoginRetry);
    return 1;
}

int TRV_HarbrookAgent::LoginWithSystem(const std::string& userName, TRV_ConfigObj* loginData, uint32_t* status,
                                       uint32_t* clientUserId, uint32_t* permissions)
{
    // The password of a system account never crosses the network in clear.
    if (!m_Connection->IsEncrypted()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: a password is accepted only over TLS");
        return 0;
    }
    std::string password;
    if (!loginData->GetField("Password", &password) || password.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (no password)");
        return 0;
    }
    if (!WaitForLoginTurn(userName))
        return 1;
    // A server user keeps its own password beside the system's: the
    // administrator the server made is no system account.
    std::string verifierText;
    uint32_t listedId = TRV_HBK_NO_CLIENT_USER, listedPermissions = 0;
    const int listed = FindAccount(userName.c_str(), &listedId, &listedPermissions, &verifierText) &&
                       TRV_IsLoginVerifier(verifierText.c_str());
    std::string reason;
    const int accepted = (listed && TRV_CheckLoginPassword(verifierText.c_str(), password.c_str())) ||
                         TRV_LogonUser(userName.c_str(), password.c_str(), m_LogonService, &reason);
    password.assign(password.size(), '\0');
    EndLoginTurn(userName, accepted);
    if (!accepted) {
        if (LoginLines(m_LoginGuard, TRV_HbkLoginGuard::Line::Failed)
                .Report(TRV_REPORT, TRV_LEVEL_ERROR, m_Connection->GetPeerAddress(), kFailedLines,
                        "User authentication failed (%s)", reason.c_str()))
            TRV_REPORT(TRV_LEVEL_ERROR, "%s", kLoginRetry);
        return 1;
    }
    // A server user has its own rights; a member of the administrators'
    // group who is none has every right; anyone else has no business here.
    std::string unused;
    if (FindAccount(userName.c_str(), clientUserId, permissions, &unused)) {
        *status = 1;
    } else if (TRV_IsUserInGroup(userName.c_str(), m_AdminGroup.c_str())) {
        *clientUserId = TRV_HBK_NO_CLIENT_USER;
        *permissions = kLoginAllPermissions;
        *status = 1;
    } else if (LoginLines(m_LoginGuard, TRV_HbkLoginGuard::Line::NoRights)
                   .Report(TRV_REPORT, TRV_LEVEL_ERROR, m_Connection->GetPeerAddress(),
                           "User authentication failed (neither a server user nor an administrator)",
                           "User authentication failed (%s is neither a server user nor a member of the group %s)",
                           userName.c_str(), m_AdminGroup.empty() ? "(none)" : m_AdminGroup.c_str())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", kLoginRetry);
    }
    return 1;
}

int TRV_HarbrookAgent::LoginEx2(TRV_ConfigObj* loginData, TRV_ConfigObj** loginResults)
{
    m_ClientUserId = TRV_HBK_NO_CLIENT_USER;
    m_LoggedIn = 0;
    m_LoginRefusal.clear();
    if (!loginData) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (incorrect format)");
        return 0;
    }
    std::string hostName;
    if (!loginData->GetField("HostName", &hostName) || hostName.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (no host name)");
        return 0;
    }
    std::string userName;
    if (!loginData->GetField("UserName", &userName) || userName.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (no user name)");
        return 0;
    }
    // No account has a longer name; the brake on failed logins keeps the
    // names it saw, so that a stranger's megabytes of name would stay.
    if (userName.size() >= kTextCapacity) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: the login data is invalid (user name too long)");
        return 0;
    }
    if (hostName.size() >= kTextCapacity)
        hostName.resize(kTextCapacity - 1);
    m_ClientHostName = hostName;
    m_ClientUserName = userName;

    uint32_t mode = 2;
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        if (m_UserConfig->GetEnableOsLogon())
            mode = m_UserConfig->GetServerLogonMode();
    }
    // Mode 0 takes the client's word: never offered over the network.
    if (mode != 1 && mode != 2) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: invalid server login mode - %lu", static_cast<unsigned long>(mode));
        return 0;
    }

    auto results = std::make_unique<TRV_ConfigObj>("LoginResults", nullptr);
    uint32_t status = 0;
    uint32_t clientUserId = TRV_HBK_NO_CLIENT_USER;
    uint32_t permissions = 0;
    int answered = 0;
    const int ok = mode == 2 ? LoginWithProof(userName, loginData, results.get(), &status, &clientUserId,
                                              &permissions, &answered)
                             : LoginWithSystem(userName, loginData, &status, &clientUserId, &permissions);
    if (!ok)
        return 0;
    if (answered) {
        *loginResults = results.release();
        return 1;
    }
    if (!status) {
        clientUserId = TRV_HBK_NO_CLIENT_USER;
        permissions = 0;
    }
    // A login refused unchecked says why and for how long.
    if (!status && !m_LoginRefusal.empty() && !results->AddField("LoginMessage", m_LoginRefusal.c_str(), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
        return 0;
    }
    if (!results->AddField("LoginStatus", status, 1) || !results->AddField("ClientUserId", clientUserId, 1) ||
        !results->AddField("Permissions", permissions, 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HarbrookAgent::LoginEx2: cannot create login results object");
        return 0;
    }
    *loginResults = results.release();
    if (status) {
        m_ClientUserId = clientUserId;
        m_LoggedIn = 1;
        TRV_REPORT(TRV_LEVEL_INFO, "Connect: %s@%s", m_ClientUserName.c_str(), m_ClientHostName.c_str());
    }
    return 1;
}
