# The installation (cmake --install <tree> [--prefix P], DESTDIR) and the
# Debian packages made from it (cpack -G DEB in the tree). Two components:
#   server  the package "harbrook": the utility, the server, the shared
#           libraries they use, the text-extraction host and its server, the
#           program data (plug-ins, web pages, the PAM service) and docs/;
#   client  the package "harbrook-client": the desktop client and its two
#           Qt libraries, so that a server does not pull in Qt.
# The places are those of the top CMakeLists.txt (HBK_INSTALL_*).

set(_hbk_server_libs libbase libhbkl libhbk libtextsvc libhbki)
set(_hbk_client_libs libhbkg libhbku)

# The placeholder in an installed program's RUNPATH becomes the library
# directory under the prefix of this installation (not DESTDIR): the
# programs then start where $ORIGIN cannot be known (no /proc).
function(hbk_install_absolute_rpath directory program component)
  install(CODE "file(RPATH_CHANGE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${directory}/${program}\"
    OLD_RPATH \"${HBK_RPATH_PLACEHOLDER}\" NEW_RPATH \"\${CMAKE_INSTALL_PREFIX}/${HBK_INSTALL_LIBDIR}\")"
    COMPONENT ${component})
endfunction()

install(TARGETS harbrook hbkserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(TARGETS ${_hbk_server_libs} LIBRARY DESTINATION ${HBK_INSTALL_LIBDIR} COMPONENT server)
install(TARGETS textsvchost RUNTIME DESTINATION ${HBK_INSTALL_LIBEXECDIR} COMPONENT server)
hbk_install_absolute_rpath(${CMAKE_INSTALL_BINDIR} hbkserver server)
hbk_install_absolute_rpath(${HBK_INSTALL_LIBEXECDIR} textsvchost server)
# The package's systemd unit, where Debian's units lie; enabled, started and
# stopped by the package's maintainer scripts (packaging/debian/server/).
# Not part of a plain "cmake --install": such an installation registers its
# own unit with "hbkserver -install_service".
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/server/harbrook.service DESTINATION /lib/systemd/system
  COMPONENT server EXCLUDE_FROM_ALL)
# The text extraction service host's unit comes with the package too; the
# administrator enables it (docs/server.md, "Text extraction").
install(FILES ${PROJECT_SOURCE_DIR}/packaging/systemd/harbrook-textsvc.service DESTINATION /lib/systemd/system
  COMPONENT server EXCLUDE_FROM_ALL)
if(TARGET textserver)
  # The host starts the server jar that lies beside it.
  install_jar(textserver DESTINATION ${HBK_INSTALL_LIBEXECDIR} COMPONENT server)
endif()

# The program data: the classification plug-ins, the web pages (with the
# chart library the build fetched) and the PAM service (used from here
# unless /etc/pam.d holds one of that name).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/plugins/ DESTINATION ${HBK_INSTALL_DATADIR}/plugins
  COMPONENT server FILES_MATCHING PATTERN "*.qly")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/web/ DESTINATION ${HBK_INSTALL_DATADIR}/web COMPONENT server)
if(TARGET hbk_web_vendor)
  install(FILES ${_hbk_web_vendor}/chart.umd.js DESTINATION ${HBK_INSTALL_DATADIR}/web COMPONENT server OPTIONAL)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/pam.d/harbrook DESTINATION ${HBK_INSTALL_DATADIR}/pam.d COMPONENT server)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT server)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT server)

install(TARGETS hbkgui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT client)
hbk_install_absolute_rpath(${CMAKE_INSTALL_BINDIR} hbkgui client)
install(TARGETS ${_hbk_client_libs} LIBRARY DESTINATION ${HBK_INSTALL_LIBDIR} COMPONENT client)
# Its RUNPATH names the server package's library directory (lintian's word
# on it, answered).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/client/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME harbrook-client COMPONENT client)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/gui/images/ DESTINATION ${HBK_INSTALL_DATADIR}/gui/images
  COMPONENT client)

# --- Debian packages -------------------------------------------------------
# Debian wants a copyright file and a compressed changelog (of a native
# package: changelog.gz) in every package's documentation directory.
set(_hbk_deb_dir ${CMAKE_BINARY_DIR}/debian)
string(TIMESTAMP _hbk_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(_pkg harbrook harbrook-client)
  file(MAKE_DIRECTORY ${_hbk_deb_dir}/${_pkg})
  file(WRITE ${_hbk_deb_dir}/${_pkg}/changelog
    "${_pkg} (${PROJECT_VERSION}) stable; urgency=medium\n\n"
    "  * Release ${PROJECT_VERSION}.\n\n -- Harbrook developers <dev@harbrook.org>  ${_hbk_deb_date}\n")
endforeach()
find_program(HBK_GZIP gzip)
foreach(_pkg harbrook harbrook-client)
  set(_component server)
  if(_pkg STREQUAL "harbrook-client")
    set(_component client)
  endif()
  if(HBK_GZIP)
    add_custom_command(OUTPUT ${_hbk_deb_dir}/${_pkg}/changelog.gz
      COMMAND ${HBK_GZIP} -9nc ${_hbk_deb_dir}/${_pkg}/changelog > ${_hbk_deb_dir}/${_pkg}/changelog.gz
      DEPENDS ${_hbk_deb_dir}/${_pkg}/changelog VERBATIM)
    list(APPEND _hbk_deb_outputs ${_hbk_deb_dir}/${_pkg}/changelog.gz)
    install(FILES ${_hbk_deb_dir}/${_pkg}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_pkg}
      COMPONENT ${_component} OPTIONAL)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_pkg}
    COMPONENT ${_component})
endforeach()
if(_hbk_deb_outputs)
  add_custom_target(hbk_deb_changelogs ALL DEPENDS ${_hbk_deb_outputs})
endif()

set(CPACK_PACKAGE_NAME harbrook)
set(CPACK_PACKAGE_VENDOR "Harbrook")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Harbrook developers <dev@harbrook.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL server client)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://harbrook.org")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our libraries lie in the packages themselves, not in the system's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME harbrook)
# A package's description: its first line is the summary.
set(CPACK_DEBIAN_SERVER_DESCRIPTION "file and disk-space management: utility and server
Harbrook analyses, finds duplicates, classifies, searches, syncs, copies,
monitors and checks files. This package holds the command-line utility
harbrook and the server hbkserver with its web interface, which runs as
the system account harbrook.")
# The account and directories of the service (packaging/debian/server/).
# libpam0g, libcurl4 and libmicrohttpd12: the logons, the mail, FTP and
# HTTP clients and the web interface load them when first needed, so the
# programs do not name them among the libraries they link; so do the
# database, XLSX, PDF and ZIP writers with the ODBC driver manager,
# libxlsxwriter, libharu and minizip, file digests, secrets and the TLS
# sockets with libcrypto and libssl (both of libssl3) and regular
# expressions with PCRE2. libsmbclient (loaded too) serves only the
# browsing of Windows shares. The PDF reports embed DejaVu Sans from
# fonts-dejavu-core.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS
  "adduser, libpam0g, libcurl4, libmicrohttpd12, fonts-dejavu-core, libodbc2, libxlsxwriter4, libhpdf-2.3.0, libminizip1, libssl3, libpcre2-8-0")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "default-jre-headless | java17-runtime-headless, libsmbclient")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/debian/server/preinst
  ${PROJECT_SOURCE_DIR}/packaging/debian/server/postinst
  ${PROJECT_SOURCE_DIR}/packaging/debian/server/prerm
  ${PROJECT_SOURCE_DIR}/packaging/debian/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME harbrook-client)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "file and disk-space management: desktop client
The Qt desktop client hbkgui of Harbrook: it connects to a Harbrook
server, edits, starts and follows its commands and opens its reports.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "harbrook (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_CLIENT_DEPENDS server)

include(CPack)
