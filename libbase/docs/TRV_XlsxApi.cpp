/*
 * Gives callers one table of libxlsxwriter functions found at run time; without the library,
 * XlsxMissing supplies each result by its return type.
 */
#include "docs/private/TRV_XlsxApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
struct XlsxMissing {
    template <typename R>
    static R Value()
    {
        // Other non-void types give R{}, which is null for pointers.
        if constexpr (std::is_same_v<R, lxw_error>)
            return LXW_ERROR_MEMORY_MALLOC_FAILED;
        else if constexpr (std::is_same_v<R, const char*>)
            return "libxlsxwriter is not available";
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_XlsxApi& TRV_Xlsx()
{
    return TRV_LoadedApi<TRV_XlsxApi, XlsxMissing>(HBK_XLSX_SONAME);
}
