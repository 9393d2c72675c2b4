// The libmicrohttpd functions of the web server (TRV_HttpServer), called
// through this table: libmicrohttpd (and the TLS library it brings) is
// loaded when a server first starts, not when every program starts. For
// libbase's own files.
#pragma once

#include <microhttpd.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_MHD_FUNCTIONS(X)            \
    X(MHD_add_response_header)         \
    X(MHD_create_post_processor)       \
    X(MHD_create_response_from_buffer) \
    X(MHD_create_response_from_fd)     \
    X(MHD_destroy_post_processor)      \
    X(MHD_destroy_response)            \
    X(MHD_get_connection_info)         \
    X(MHD_get_connection_values)       \
    X(MHD_get_connection_values_n)     \
    X(MHD_get_daemon_info)             \
    X(MHD_post_process)                \
    X(MHD_queue_response)              \
    X(MHD_resume_connection)           \
    X(MHD_set_connection_option)       \
    X(MHD_start_daemon)                \
    X(MHD_stop_daemon)                 \
    X(MHD_suspend_connection)

struct TRV_MhdApi {
    TRV_API_TABLE(TRV_MHD_FUNCTIONS)
    // Four functions of its TLS library (GnuTLS), found through it; null
    // when absent. The session and the transport are opaque here.
    using TlsPull = long (*)(void* transport, void* data, size_t size);
    using TlsPush = long (*)(void* transport, const void* data, size_t size);
    void* (*gnutls_transport_get_ptr)(void* session) = nullptr;
    void (*gnutls_transport_set_pull_function)(void* session, TlsPull pull) = nullptr;
    void (*gnutls_transport_set_push_function)(void* session, TlsPush push) = nullptr;
    long (*gnutls_record_send)(void* session, const void* data, size_t size) = nullptr;
};

// libmicrohttpd's functions, loaded at the first call (reported once when
// the library cannot be loaded; its functions then fail: no daemon, no
// response, MHD_NO).
const TRV_MhdApi& TRV_Mhd();
