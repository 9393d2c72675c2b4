/*
 * Keeps the installed resolver in an atomic shared by all threads.
 */
#include "TRV_SearchOperationAccess.h"

#include <atomic>

namespace {

std::atomic<TRV_SearchOperationAccess::Resolver> g_Resolver{nullptr};

}  // namespace

void TRV_SearchOperationAccess::SetResolver(Resolver resolver)
{
    g_Resolver.store(resolver);
}

const TRV_SearchOperationAccess* TRV_SearchOperationAccess::Of(const TRV_SearchOperation* operation)
{
    // Loaded once, so the pointer tested is the pointer called.
    Resolver resolver = g_Resolver.load();
    return operation && resolver ? resolver(operation) : nullptr;
}
