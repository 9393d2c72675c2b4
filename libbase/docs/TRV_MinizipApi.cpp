#include "docs/private/TRV_MinizipApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
using MinizipMissing = TRV_MissingGives<int, ZIP_INTERNALERROR>;

}  // namespace

const TRV_MinizipApi& TRV_Minizip()
{
    return TRV_LoadedApi<TRV_MinizipApi, MinizipMissing>(HBK_MINIZIP_SONAME);
}
