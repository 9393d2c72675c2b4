#include "docs/private/TRV_MinizipApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
struct MinizipMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, int>)
            return ZIP_INTERNALERROR;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_MinizipApi& TRV_Minizip()
{
    static TRV_SharedLibrary library;
    static const TRV_MinizipApi api = TRV_LoadApi<TRV_MinizipApi, MinizipMissing>(&library, HBK_MINIZIP_SONAME);
    return api;
}
