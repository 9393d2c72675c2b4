# Third-party libraries used by the platform layer. Only libbase links them.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ODBC REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_library(HBK_ACL_LIB acl REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
# The network search (libsmbclient-dev): its header only, the library is
# loaded when a search first runs (it brings the whole Samba client stack).
pkg_check_modules(SMBCLIENT REQUIRED smbclient)
find_library(HBK_HPDF_LIB hpdf REQUIRED)
find_path(HBK_HPDF_INCLUDE hpdf.h REQUIRED)
# The operating system's logons (libpam0g-dev): its header only, the library
# (with libaudit and libcap-ng, which it brings) is loaded by the first
# logon, not at every start.
find_library(HBK_PAM_LIB pam REQUIRED)
find_path(HBK_PAM_INCLUDE security/pam_appl.h REQUIRED)

# The ODBC driver manager, libxlsxwriter, libharu and minizip are loaded
# by libbase when a database, an XLSX, PDF or ZIP file is first reached
# (with libltdl and libpng, which they bring, they were a quarter of the
# processor time of every start): their headers only. So are the TLS
# library (libssl, by the first TLS socket) and PCRE2 (by the first regular
# expression): binding libssl's symbols and mapping both was a tenth of the
# processor time of a search that needs neither. So is the cryptography
# library (libcrypto, by the first file digest, secret or certificate; the
# configuration's seal is libbase's own SHA-256): relocating it was 1.3 to
# 2 ms of the 9 ms a search over an empty directory takes.
set(HBK_BASE_PRIVATE_LIBS
  ZLIB::ZLIB pugixml::pugixml nlohmann_json::nlohmann_json ${HBK_ACL_LIB}
  ${CMAKE_DL_LIBS})

# libcurl and libmicrohttpd are loaded by libbase when first needed (they
# bring some thirty libraries that a command which neither connects nor
# serves would load and link at every start): their headers only, and the
# file names (sonames) to load, read from the libraries built against.
function(hbk_soname out library fallback)
  set(_name ${fallback})
  if(CMAKE_OBJDUMP AND EXISTS "${library}")
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${library} OUTPUT_VARIABLE _dump ERROR_QUIET)
    if(_dump MATCHES "SONAME +([^\n ]+)")
      set(_name ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} ${_name} PARENT_SCOPE)
endfunction()
find_library(HBK_CURL_LIBRARY NAMES curl HINTS ${CURL_LIBRARY_DIRS})
find_library(HBK_MHD_LIBRARY NAMES microhttpd HINTS ${MICROHTTPD_LIBRARY_DIRS})
hbk_soname(HBK_CURL_SONAME "${HBK_CURL_LIBRARY}" libcurl.so.4)
hbk_soname(HBK_MHD_SONAME "${HBK_MHD_LIBRARY}" libmicrohttpd.so.12)
hbk_soname(HBK_PAM_SONAME "${HBK_PAM_LIB}" libpam.so.0)
find_library(HBK_ODBC_LIBRARY NAMES odbc HINTS ${ODBC_LIBRARY_DIRS})
find_library(HBK_XLSX_LIBRARY NAMES xlsxwriter HINTS ${XLSXWRITER_LIBRARY_DIRS})
find_library(HBK_MINIZIP_LIBRARY NAMES minizip HINTS ${MINIZIP_LIBRARY_DIRS})
hbk_soname(HBK_ODBC_SONAME "${HBK_ODBC_LIBRARY}" libodbc.so.2)
hbk_soname(HBK_XLSX_SONAME "${HBK_XLSX_LIBRARY}" libxlsxwriter.so.4)
hbk_soname(HBK_HPDF_SONAME "${HBK_HPDF_LIB}" libhpdf-2.3.0.so)
hbk_soname(HBK_MINIZIP_SONAME "${HBK_MINIZIP_LIBRARY}" libminizip.so.1)
find_library(HBK_PCRE2_LIBRARY NAMES pcre2-8 HINTS ${PCRE2_LIBRARY_DIRS})
hbk_soname(HBK_SSL_SONAME "${OPENSSL_SSL_LIBRARY}" libssl.so.3)
hbk_soname(HBK_CRYPTO_SONAME "${OPENSSL_CRYPTO_LIBRARY}" libcrypto.so.3)
hbk_soname(HBK_PCRE2_SONAME "${HBK_PCRE2_LIBRARY}" libpcre2-8.so.0)
# A header, not compile definitions: the libraries share libbase's
# precompiled header, which is valid only with the same definitions.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/hbk_loaded_libraries.h CONTENT
  "#pragma once\n#define HBK_CURL_SONAME \"${HBK_CURL_SONAME}\"\n#define HBK_MHD_SONAME \"${HBK_MHD_SONAME}\"\n#define HBK_PAM_SONAME \"${HBK_PAM_SONAME}\"\n\
#define HBK_ODBC_SONAME \"${HBK_ODBC_SONAME}\"\n#define HBK_XLSX_SONAME \"${HBK_XLSX_SONAME}\"\n\
#define HBK_HPDF_SONAME \"${HBK_HPDF_SONAME}\"\n#define HBK_MINIZIP_SONAME \"${HBK_MINIZIP_SONAME}\"\n\
#define HBK_SSL_SONAME \"${HBK_SSL_SONAME}\"\n#define HBK_CRYPTO_SONAME \"${HBK_CRYPTO_SONAME}\"\n\
#define HBK_PCRE2_SONAME \"${HBK_PCRE2_SONAME}\"\n")
set(HBK_BASE_LOADED_INCLUDES ${CURL_INCLUDE_DIRS} ${MICROHTTPD_INCLUDE_DIRS} ${SMBCLIENT_INCLUDE_DIRS} ${ODBC_INCLUDE_DIRS}
  ${XLSXWRITER_INCLUDE_DIRS} ${MINIZIP_INCLUDE_DIRS} ${HBK_HPDF_INCLUDE} ${PCRE2_INCLUDE_DIRS} ${OPENSSL_INCLUDE_DIR}
  ${CMAKE_BINARY_DIR}/generated)
