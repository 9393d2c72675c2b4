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
find_library(HBK_HPDF_LIB hpdf REQUIRED)
find_path(HBK_HPDF_INCLUDE hpdf.h REQUIRED)
# The operating system's logons (libpam0g-dev).
find_library(HBK_PAM_LIB pam REQUIRED)
find_path(HBK_PAM_INCLUDE security/pam_appl.h REQUIRED)

set(HBK_BASE_PRIVATE_LIBS
  OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB pugixml::pugixml nlohmann_json::nlohmann_json ODBC::ODBC PkgConfig::PCRE2 ${HBK_ACL_LIB}
  PkgConfig::MINIZIP PkgConfig::XLSXWRITER PkgConfig::CURL PkgConfig::MICROHTTPD ${HBK_HPDF_LIB} ${HBK_PAM_LIB})
