/*
 * Opening goes through the on/off check, then the connect step, and a failed connect sends the
 * driver's text through the mask before it reaches the log.
 */
#include "reportdb/TRV_SqlUserSource.h"

#include <cstdint>
#include <vector>

#include "config/TRV_HbkConfigUserBase.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"

std::string TRV_SqlWithoutPassword(const char* text, const char* password)
{
    std::string out = text ? text : "";
    if (!password || !*password)
        return out;
    const std::string secret = password;
    // With the password "*" and the text "x*y", the match at 1 gives "x****y" and the search goes
    // on at 5; going on at 1 would match the mask again without end.
    const std::string mask = "****";
    // The search goes on after the mask, which may contain the password.
    for (size_t at = 0; (at = out.find(secret, at)) != std::string::npos; at += mask.size())
        out.replace(at, secret.size(), mask);
    return out;
}

int TRV_SqlConnectUserSource(TRV_SqlManager* sql, const TRV_HbkConfigUserBase* user)
{
    if (!sql || !user)
        return 0;
    // Zero-filled, so the text logged after a failure is an empty string if Connect leaves the
    // buffer untouched.
    std::vector<char> error(TRV_MAX_PATH, '\0');
    if (sql->Connect(user->GetOdbcDataSource(), user->GetOdbcUser(), user->GetOdbcPassword(), error.data(),
                     static_cast<uint32_t>(error.size())))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SQL_TEXT_CANNOT_CONNECT);
    TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SqlWithoutPassword(error.data(), user->GetOdbcPassword()).c_str());
    return 0;
}

int TRV_SqlOpenUserSource(TRV_SqlManager* sql, const TRV_HbkConfigUserBase* user)
{
    if (!user || !user->GetEnableOdbc()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SQL_TEXT_ODBC_DISABLED);
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", TRV_SQL_TEXT_SPECIFY_SOURCE);
        return 0;
    }
    return TRV_SqlConnectUserSource(sql, user);
}
