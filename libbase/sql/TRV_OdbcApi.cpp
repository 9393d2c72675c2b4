#include "sql/private/TRV_OdbcApi.h"

#include <type_traits>

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
struct OdbcMissing {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, SQLRETURN>)
            return SQL_ERROR;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

}  // namespace

const TRV_OdbcApi& TRV_Odbc()
{
    static TRV_SharedLibrary library;
    static const TRV_OdbcApi api = TRV_LoadApi<TRV_OdbcApi, OdbcMissing>(&library, HBK_ODBC_SONAME);
    return api;
}
