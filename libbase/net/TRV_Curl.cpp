#include "net/private/TRV_Curl.h"

#include <cerrno>
#include <mutex>
#include <type_traits>

#include "core/TRV_Errors.h"
#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What libcurl's functions give when libcurl could not be loaded.
struct CurlMissing {
    // Pointers come out null, so curl_easy_init fails visibly, but text must not: Perform builds a
    // std::string from curl_easy_strerror, which a null pointer would break.
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, CURLcode>)
            return CURLE_FAILED_INIT;
        else if constexpr (std::is_same_v<R, const char*>)
            return "libcurl is not available";
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_CurlApi& TRV_Curl()
{
    return TRV_LoadedApi<TRV_CurlApi, CurlMissing>(HBK_CURL_SONAME);
}

void TRV_CurlInit()
{
    // Threads that arrive during the first call wait until it has finished, so none uses libcurl
    // half initialised.
    static std::once_flag once;
    std::call_once(once, [] { TRV_Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Results mix errno values and TRV_ERR codes. CURLE_OK also falls to the default, so call this
// only after a failure.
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
