// What the libcurl clients of this library share: the one global set-up of
// libcurl, the product error number of a curl failure, and an easy handle
// that frees itself. For libbase's own files.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <memory>

// Runs curl_global_init once per process.
void TRV_CurlInit();

// The product (or system) error number of a curl result: a refused login
// 100157, a TLS failure 100222, a time-out ETIMEDOUT, a host not found
// EHOSTUNREACH, a refused connection ECONNREFUSED, a stop asked by a
// progress callback 100123, else the given default.
uint32_t TRV_CurlError(CURLcode code, uint32_t otherwise);

struct TRV_CurlFree {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using TRV_CurlHandle = std::unique_ptr<CURL, TRV_CurlFree>;
