# Installs Chart.js at the pinned version through npm into the build tree and
# copies its browser build beside it (cmake -DNPM=... -DVERSION=... -DDEST=...
# -P FetchChartJs.cmake). Without the registry (an offline machine) it gives
# up within about half a minute (short fetch time-outs, one retry) and the
# build goes on with a warning that says why: the pages then show their
# tables without the pie charts, and the browser tests say so.
set(_built ${DEST}/npm/node_modules/chart.js/dist/chart.umd.js)
execute_process(
  COMMAND ${NPM} install --no-audit --no-fund --no-save --no-update-notifier --loglevel=error
          --fetch-timeout=10000 --fetch-retries=1 --fetch-retry-mintimeout=1000 --fetch-retry-maxtimeout=3000
          --prefix ${DEST}/npm chart.js@${VERSION}
  RESULT_VARIABLE _npm_result OUTPUT_VARIABLE _npm_output ERROR_VARIABLE _npm_error TIMEOUT 60)
if(_npm_result EQUAL 0 AND EXISTS ${_built})
  file(COPY_FILE ${_built} ${DEST}/chart.umd.js)
  return()
endif()
# The reason: npm's own error lines, else how the command ended (a time-out
# or its exit code).
string(STRIP "${_npm_error}\n${_npm_output}" _reason)
if(_reason STREQUAL "")
  if(_npm_result MATCHES "^[0-9]+$")
    set(_reason "npm exited with code ${_npm_result} and said nothing")
  else()
    set(_reason "${_npm_result}")
  endif()
endif()
# npm's error lines without its stack trace and the error object's fields.
string(REPLACE ";" "," _reason "${_reason}")
string(REPLACE "\n" ";" _lines "${_reason}")
set(_reason "")
foreach(_line IN LISTS _lines)
  if(NOT _line MATCHES "^npm error( +at |   |[ {}]*$)")
    string(APPEND _reason "\n    ${_line}")
  endif()
endforeach()
string(STRIP "${_reason}" _reason)
message(WARNING "Chart.js ${VERSION} could not be installed through npm, so the web pages show their tables "
                "without pie charts. npm said:\n    ${_reason}\n"
                "With access to the npm registry (or its address in npm's \"registry\" setting), build again.")
