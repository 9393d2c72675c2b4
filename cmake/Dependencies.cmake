# Third-party libraries used by the platform layer. Only libbase links them.
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(pugixml REQUIRED)
find_package(ODBC REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
find_library(HBK_ACL_LIB acl REQUIRED)

set(HBK_BASE_PRIVATE_LIBS
  OpenSSL::Crypto ZLIB::ZLIB pugixml::pugixml ODBC::ODBC PkgConfig::PCRE2 ${HBK_ACL_LIB})
