#include "sql/private/TRV_OdbcApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
using OdbcMissing = TRV_MissingGives<SQLRETURN, SQL_ERROR>;

}  // namespace

const TRV_OdbcApi& TRV_Odbc()
{
    return TRV_LoadedApi<TRV_OdbcApi, OdbcMissing>(HBK_ODBC_SONAME);
}
