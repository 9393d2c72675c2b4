#include "net/private/TRV_Mhd.h"

#include <string>
#include <type_traits>

#include "core/TRV_Reporter.h"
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
    TRV_MhdApi api{};
#define TRV_MHD_MISSING(name) api.name = &TRV_MissingFunction<decltype(&::name), MhdMissing>::Call;
    TRV_MHD_FUNCTIONS(TRV_MHD_MISSING)
#undef TRV_MHD_MISSING
    static TRV_SharedLibrary library;
    std::string message;
    if (!library.Open(HBK_MHD_SONAME, &message)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load %s - %s", HBK_MHD_SONAME, message.c_str());
        return api;
    }
    TRV_MhdApi loaded{};
    bool complete = true;
#define TRV_MHD_BIND(name) complete = library.Bind(#name, &loaded.name) && complete;
    TRV_MHD_FUNCTIONS(TRV_MHD_BIND)
#undef TRV_MHD_BIND
    if (!complete) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load %s - a function is missing", HBK_MHD_SONAME);
        return api;
    }
    library.Bind("gnutls_transport_get_ptr", &loaded.gnutls_transport_get_ptr);
    library.Bind("gnutls_transport_set_pull_function", &loaded.gnutls_transport_set_pull_function);
    library.Bind("gnutls_transport_set_push_function", &loaded.gnutls_transport_set_push_function);
    return loaded;
}

}  // namespace

const TRV_MhdApi& TRV_Mhd()
{
    static const TRV_MhdApi api = LoadMhd();
    return api;
}
