#include "docs/private/TRV_HpdfApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
struct HpdfMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, HPDF_STATUS>)
            return HPDF_FAILD_TO_ALLOC_MEM;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_HpdfApi& TRV_Hpdf()
{
    static TRV_SharedLibrary library;
    static const TRV_HpdfApi api = TRV_LoadApi<TRV_HpdfApi, HpdfMissing>(&library, HBK_HPDF_SONAME);
    return api;
}
