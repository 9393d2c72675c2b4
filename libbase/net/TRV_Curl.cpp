#include "net/private/TRV_Curl.h"

#include <cerrno>
#include <mutex>

#include "core/TRV_Errors.h"

void TRV_CurlInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

uint32_t TRV_CurlError(CURLcode code, uint32_t otherwise)
{
    switch (code) {
    case CURLE_LOGIN_DENIED:
        return TRV_ERR_LOGIN_REFUSED;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return EHOSTUNREACH;
    case CURLE_COULDNT_CONNECT:
        return ECONNREFUSED;
    case CURLE_OPERATION_TIMEDOUT:
        return ETIMEDOUT;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
        return TRV_ERR_SECURE_CONNECT;
    case CURLE_ABORTED_BY_CALLBACK:
        return TRV_ERR_STOP_REQUESTED;
    case CURLE_OUT_OF_MEMORY:
        return TRV_ERR_NO_MEMORY;
    case CURLE_URL_MALFORMAT:
        return TRV_ERR_INVALID_PARAM;
    default:
        return otherwise;
    }
}
