#include "text/private/TRV_Pcre2Api.h"

#include "platform/TRV_SharedLibrary.h"

#include "hbk_loaded_libraries.h"

namespace {

// What the functions give when the library could not be loaded: null
// objects, and PCRE2_ERROR_NOMEMORY from the calls that answer a code (a
// match, a JIT compilation, the pattern's information, an error message).
using Pcre2Missing = TRV_MissingGives<int, PCRE2_ERROR_NOMEMORY>;

}  // namespace

const TRV_Pcre2Api& TRV_Pcre2()
{
    return TRV_LoadedApi<TRV_Pcre2Api, Pcre2Missing>(HBK_PCRE2_SONAME);
}
