#include "text/private/TRV_Pcre2Api.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded: null
// objects, and PCRE2_ERROR_NOMEMORY from the calls that answer a code (a
// match, a JIT compilation, the pattern's information, an error message).
struct Pcre2Missing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, int>)
            return PCRE2_ERROR_NOMEMORY;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_Pcre2Api& TRV_Pcre2()
{
    static TRV_SharedLibrary library;
    static const TRV_Pcre2Api api = TRV_LoadApi<TRV_Pcre2Api, Pcre2Missing>(&library, HBK_PCRE2_SONAME);
    return api;
}
