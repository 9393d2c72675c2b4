// TRV_SearchOperationAccess: what content rules read of the file search
// settings they are prepared with (the search operation handed to Init):
// the excerpt lengths around a hit, the text-extraction client manager and
// the manager's pool for the operation's requests.
//
// Rules see the operation only as the declared class TRV_SearchOperation.
// The search operation implements this interface and installs, once at
// start-up, the function that gives the accessor of an operation
// (SetResolver); Of then answers for any operation. Without an operation,
// or before a resolver is installed, Of gives none and rules keep their
// defaults. Of may be called from any thread; SetResolver before rules are
// prepared.
#pragma once

#include <cstdint>

class TRV_SearchOperation;
class TRV_TikaClientManager;

class TRV_SearchOperationAccess {
public:
    virtual ~TRV_SearchOperationAccess() = default;

    // Characters shown before a hit in a result's match data.
    virtual uint32_t GetSearchDataPrefix() const = 0;
    // Characters shown after a hit.
    virtual uint32_t GetSearchDataSuffix() const = 0;
    // The operation's text-extraction client manager, or none.
    virtual TRV_TikaClientManager* GetTikaManager() const = 0;
    // The pool of the manager that the operation's requests use.
    virtual const char* GetTikaPoolName() const = 0;

    using Resolver = const TRV_SearchOperationAccess* (*)(const TRV_SearchOperation* operation);
    // Installs the function that gives an operation's accessor (null
    // removes it).
    static void SetResolver(Resolver resolver);
    // The accessor of the operation; none for no operation or without a
    // resolver.
    static const TRV_SearchOperationAccess* Of(const TRV_SearchOperation* operation);
};
