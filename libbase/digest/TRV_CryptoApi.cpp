#include "digest/private/TRV_CryptoApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded: 0 (the
// library's failure) from those that answer a status, null digests,
// contexts, keys and certificates, and an empty text where the library
// would give one to print.
struct CryptoMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, const char*>)
            return "";
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_CryptoApi& TRV_Crypto()
{
    return TRV_LoadedApi<TRV_CryptoApi, CryptoMissing>(HBK_CRYPTO_SONAME);
}
