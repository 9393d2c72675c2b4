// TRV_CryptoApi: the cryptography library's (libcrypto's) functions that
// libbase calls, taken from the library when first needed (TRV_Crypto)
// rather than linked: a command that neither hashes files, opens or seals a
// secret nor makes a TLS connection does not map and relocate the library
// at its start (the configuration's seal and the comparison and wiping of
// secrets are the program's own code). The TLS library, loaded later,
// brings the same library: the process holds one copy. For libbase's own
// files; the functions are called through the table, never by their own
// names nor through the headers' macros that name other functions
// (OPENSSL_free, EVP_MD_CTX_create, EVP_EC_gen, the SSL_CTX_set_* ones).
#pragma once

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_CRYPTO_FUNCTIONS(X)      \
    X(BIO_free)                      \
    X(BIO_new_mem_buf)               \
    X(BN_bin2bn)                     \
    X(BN_free)                       \
    X(BN_to_ASN1_INTEGER)            \
    X(ERR_clear_error)               \
    X(ERR_error_string_n)            \
    X(ERR_get_error)                 \
    X(ERR_peek_error)                \
    X(EVP_CIPHER_CTX_ctrl)           \
    X(EVP_CIPHER_CTX_free)           \
    X(EVP_CIPHER_CTX_new)            \
    X(EVP_DecryptFinal_ex)           \
    X(EVP_DecryptInit_ex)            \
    X(EVP_DecryptUpdate)             \
    X(EVP_DecodeBlock)               \
    X(EVP_DigestFinal_ex)            \
    X(EVP_DigestInit_ex)             \
    X(EVP_DigestInit_ex2)            \
    X(EVP_DigestUpdate)              \
    X(EVP_DigestVerify)              \
    X(EVP_DigestVerifyFinal)         \
    X(EVP_DigestVerifyInit)          \
    X(EVP_DigestVerifyUpdate)        \
    X(EVP_EncodeBlock)               \
    X(EVP_EncryptFinal_ex)           \
    X(EVP_EncryptInit_ex)            \
    X(EVP_EncryptUpdate)             \
    X(EVP_MD_CTX_free)               \
    X(EVP_MD_CTX_new)                \
    X(EVP_MD_fetch)                  \
    X(EVP_PKEY_Q_keygen)             \
    X(EVP_PKEY_free)                 \
    X(EVP_PKEY_get_base_id)          \
    X(EVP_aes_256_gcm)               \
    X(EVP_blake2b512)                \
    X(EVP_blake2s256)                \
    X(EVP_md5)                       \
    X(EVP_sha1)                      \
    X(EVP_sha256)                    \
    X(EVP_sha512)                    \
    X(PEM_read_X509)                 \
    X(PEM_read_bio_PUBKEY)           \
    X(PEM_write_PrivateKey)          \
    X(PEM_write_X509)                \
    X(SHA256_Final)                  \
    X(SHA256_Init)                   \
    X(SHA256_Update)                 \
    X(X509V3_EXT_conf_nid)           \
    X(X509V3_set_ctx)                \
    X(X509_EXTENSION_free)           \
    X(X509_NAME_add_entry_by_txt)    \
    X(X509_VERIFY_PARAM_set1_host)   \
    X(X509_VERIFY_PARAM_set1_ip_asc) \
    X(X509_add_ext)                  \
    X(X509_digest)                   \
    X(X509_free)                     \
    X(X509_get_serialNumber)         \
    X(X509_get_subject_name)         \
    X(X509_getm_notAfter)            \
    X(X509_getm_notBefore)           \
    X(X509_gmtime_adj)               \
    X(X509_new)                      \
    X(X509_set_issuer_name)          \
    X(X509_set_pubkey)               \
    X(X509_set_version)              \
    X(X509_sign)                     \
    X(X509_verify_cert_error_string)

// The SHA-256 context functions are marked deprecated in favour of the
// generic digest interface; the key derivation's loop copies their states
// by value, which that interface cannot.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct TRV_CryptoApi {
    TRV_API_TABLE(TRV_CRYPTO_FUNCTIONS)
};
#pragma GCC diagnostic pop

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail: no digest, no
// cipher, no key or certificate, an empty error text).
const TRV_CryptoApi& TRV_Crypto();
