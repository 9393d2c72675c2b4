#include "net/private/TRV_SslApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded: null
// methods, contexts and connections (so no connection is ever made), 0
// from the others.
struct SslMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, int>)
            return 0;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_SslApi& TRV_Ssl()
{
    static TRV_SharedLibrary library;
    static const TRV_SslApi api = TRV_LoadApi<TRV_SslApi, SslMissing>(&library, HBK_SSL_SONAME);
    return api;
}
