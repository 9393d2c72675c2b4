/*
 * Holds one user name with its password verifier, in memory and in a three-line text file, and
 * checks logins against the pair. Load sets the path and fills the pair, Set replaces it, and
 * Check works on copies taken under the mutex, so that a slow password derivation does not hold up
 * other callers. An empty user name means that no login is set.
 */
#include "web/TRV_HbkWebLogin.h"

#include <cerrno>
#include <fstream>

#include "core/TRV_Reporter.h"
#include "digest/TRV_LoginVerifier.h"
#include "digest/TRV_SecureToken.h"
#include "fs/TRV_AtomicFile.h"

namespace {

constexpr const char* kHeader = "harbrook-web-login 1";

int VerifierMatches(const std::string& verifierText, const char* password)
{
    tagTRV_LOGIN_VERIFIER verifier;
    if (!TRV_ParseLoginVerifier(verifierText.c_str(), &verifier))
        return 0;
    // Plays both sides of the exchange: the proof is made with the verifier's own salt and
    // iteration count, then checked against that verifier.
    const std::string message = TRV_MakeLoginMessage("web", "check", verifier.Salt.c_str());
    const std::string proof =
        TRV_MakeLoginProof(password ? password : "", verifier.Salt.c_str(), verifier.Iterations, message.c_str());
    return !proof.empty() && TRV_CheckLoginProof(verifier, message.c_str(), proof.c_str()) ? 1 : 0;
}

}  // namespace

int TRV_HbkWebLogin::Load(const std::string& path)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Path = path;
    // Cleared before the file is read, so every failure below leaves no login; the path stays for
    // a later Set.
    m_UserName.clear();
    m_Verifier.clear();
    std::ifstream in(path);
    if (!in)
        return errno == ENOENT ? 1 : 0;
    std::string header, name, verifier;
    tagTRV_LOGIN_VERIFIER parsed;
    if (!std::getline(in, header) || header != kHeader || !std::getline(in, name) || !std::getline(in, verifier) ||
        name.empty() || !TRV_ParseLoginVerifier(verifier.c_str(), &parsed)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Invalid web login file - %s", path.c_str());
        return 0;
    }
    m_UserName = name;
    m_Verifier = verifier;
    return 1;
}

int TRV_HbkWebLogin::Set(const char* userName, const char* password)
{
    const std::string verifier = TRV_MakeLoginVerifier(password ? password : "");
    if (verifier.empty() || !userName || !*userName)
        return 0;
    std::string name = userName;
    // The file has one field per line: a name "a", line feed, "b" would put "b" where Load expects
    // the verifier, so it is kept as "a b".
    for (char& c : name)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_Path.empty()) {
        TRV_AtomicFile file;
        uint32_t error = 0;
        if (!file.Create(m_Path.c_str(), &error, 0600) ||
            !file.Write(std::string(kHeader) + "\n" + name + "\n" + verifier + "\n", &error) ||
            !file.Commit(&error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot save the web login - %s", m_Path.c_str());
            return 0;
        }
    }
    // Reached only after the commit, so a failed write leaves the old login in force.
    m_UserName = name;
    m_Verifier = verifier;
    return 1;
}

int TRV_HbkWebLogin::IsSet()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_UserName.empty() ? 0 : 1;
}

std::string TRV_HbkWebLogin::VerifierOf(const std::string& userName)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_UserName.empty() && m_UserName == userName ? m_Verifier : std::string();
}

int TRV_HbkWebLogin::Check(const char* userName, const char* password)
{
    std::string name, verifier;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        name = m_UserName;
        verifier = m_Verifier;
    }
    if (name.empty()) {
        SpendCheckTime(password);
        return 0;
    }
    const int passwordOk = VerifierMatches(verifier, password);
    // Both results are computed before they are joined; a short-circuit would make a wrong name
    // answer sooner.
    const int nameOk = TRV_ConstantTimeEquals(name, userName ? userName : "");
    return passwordOk && nameOk ? 1 : 0;
}

void TRV_HbkWebLogin::SpendCheckTime(const char* password)
{
    static const std::string dummy = TRV_MakeLoginVerifier("no web login");
    VerifierMatches(dummy, password);
}
