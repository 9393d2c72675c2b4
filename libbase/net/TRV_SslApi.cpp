#include "net/private/TRV_SslApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded: null
// methods, contexts and connections (so no connection is ever made), 0
// from the others.
using SslMissing = TRV_MissingGives<int, 0>;

}  // namespace

const TRV_SslApi& TRV_Ssl()
{
    return TRV_LoadedApi<TRV_SslApi, SslMissing>(HBK_SSL_SONAME);
}
