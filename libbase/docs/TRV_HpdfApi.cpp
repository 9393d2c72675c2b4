#include "docs/private/TRV_HpdfApi.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded.
using HpdfMissing = TRV_MissingGives<HPDF_STATUS, HPDF_FAILD_TO_ALLOC_MEM>;

}  // namespace

const TRV_HpdfApi& TRV_Hpdf()
{
    return TRV_LoadedApi<TRV_HpdfApi, HpdfMissing>(HBK_HPDF_SONAME);
}
