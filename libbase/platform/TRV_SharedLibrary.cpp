/*
 * Wraps the dynamic loader: Open keeps the handle that Symbol looks names up in, and
 * ReportUnusable logs why a library cannot serve.
 */
#include "platform/TRV_SharedLibrary.h"

#include <dlfcn.h>

#include "core/TRV_Reporter.h"

bool TRV_SharedLibrary::Open(const char* name, std::string* message)
{
    // A second Open succeeds without looking at the name; the first library stays.
    if (m_Handle)
        return true;
    // Local: the library's names never stand in for another library's.
    m_Handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!m_Handle && message) {
        const char* why = dlerror();
        *message = why ? why : name;
    }
    return m_Handle != nullptr;
}

void* TRV_SharedLibrary::Symbol(const char* name) const
{
    // Without a handle dlsym is not called, since a null handle may mean the default search scope.
    return m_Handle ? dlsym(m_Handle, name) : nullptr;
}

void TRV_SharedLibrary::ReportUnusable(const char* name, const char* lacking, const std::string& why)
{
    if (lacking)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load %s - no function %s", name, lacking);
    else
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load %s - %s", name, why.c_str());
}
