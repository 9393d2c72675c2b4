#include "sql/private/TRV_OdbcApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
using OdbcMissing = TRV_MissingGives<SQLRETURN, SQL_ERROR>;

}  // namespace

const TRV_OdbcApi& TRV_Odbc()
{
    static TRV_SharedLibrary library;
    static const TRV_OdbcApi api = TRV_LoadApi<TRV_OdbcApi, OdbcMissing>(&library, HBK_ODBC_SONAME);
    return api;
}
