#include "docs/private/TRV_MinizipApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
using MinizipMissing = TRV_MissingGives<int, ZIP_INTERNALERROR>;

}  // namespace

const TRV_MinizipApi& TRV_Minizip()
{
    static TRV_SharedLibrary library;
    static const TRV_MinizipApi api = TRV_LoadApi<TRV_MinizipApi, MinizipMissing>(&library, HBK_MINIZIP_SONAME);
    return api;
}
