#include "net/private/TRV_Mhd.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What libmicrohttpd's functions give when it could not be loaded: no
// object, MHD_NO, nothing.
struct MhdMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

TRV_MhdApi LoadMhd()
{
    static TRV_SharedLibrary library;
    TRV_MhdApi api = TRV_LoadApi<TRV_MhdApi, MhdMissing>(&library, HBK_MHD_SONAME);
    // GnuTLS's, found through the library when it is loaded (else null).
    library.Bind("gnutls_transport_get_ptr", &api.gnutls_transport_get_ptr);
    library.Bind("gnutls_transport_set_pull_function", &api.gnutls_transport_set_pull_function);
    library.Bind("gnutls_transport_set_push_function", &api.gnutls_transport_set_push_function);
    library.Bind("gnutls_record_send", &api.gnutls_record_send);
    return api;
}

}  // namespace

const TRV_MhdApi& TRV_Mhd()
{
    static const TRV_MhdApi api = LoadMhd();
    return api;
}
