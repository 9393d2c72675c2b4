// What the libcurl clients of this library share: the one global set-up of
// libcurl, the product error number of a curl failure, and an easy handle
// that frees itself. For libbase's own files.
#pragma once

// The functions are called through the table below, never by their own
// names: curl's type-checking macros would rewrite such calls.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdint>
#include <memory>

#include "platform/TRV_SharedLibrary.h"

// The libcurl functions this library calls. libcurl is loaded when they are
// first needed (TRV_Curl), not when a program starts: it brings some thirty
// libraries with it that a command which never connects has no use for.
#define TRV_CURL_FUNCTIONS(X) \
    X(curl_global_init)       \
    X(curl_easy_init)         \
    X(curl_easy_cleanup)      \
    X(curl_easy_setopt)       \
    X(curl_easy_perform)      \
    X(curl_easy_getinfo)      \
    X(curl_easy_strerror)     \
    X(curl_easy_escape)       \
    X(curl_easy_reset)        \
    X(curl_free)              \
    X(curl_slist_append)      \
    X(curl_slist_free_all)

struct TRV_CurlApi {
    TRV_API_TABLE(TRV_CURL_FUNCTIONS)
};

// libcurl's functions, loaded at the first call (reported once when libcurl
// cannot be loaded; its functions then fail: no handle, CURLE_FAILED_INIT).
const TRV_CurlApi& TRV_Curl();

// Runs curl_global_init once per process.
void TRV_CurlInit();

// The product (or system) error number of a curl result: a refused login
// 100157, a TLS failure 100222, a time-out ETIMEDOUT, a host not found
// EHOSTUNREACH, a refused connection ECONNREFUSED, a stop asked by a
// progress callback 100123, else the given default.
uint32_t TRV_CurlError(CURLcode code, uint32_t otherwise);

struct TRV_CurlFree {
    void operator()(CURL* curl) const { TRV_Curl().curl_easy_cleanup(curl); }
};
using TRV_CurlHandle = std::unique_ptr<CURL, TRV_CurlFree>;
