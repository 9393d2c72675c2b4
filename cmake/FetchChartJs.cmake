# Installs Chart.js at the pinned version through npm into the build tree and
# copies its browser build beside it (cmake -DNPM=... -DVERSION=... -DDEST=...
# -P FetchChartJs.cmake). Without the registry (an offline machine) the build
# goes on with a warning: the pages then show their tables without the pie
# charts, and the browser tests say so.
execute_process(
  COMMAND ${NPM} install --silent --no-audit --no-fund --no-save --prefix ${DEST}/npm chart.js@${VERSION}
  RESULT_VARIABLE _npm_result OUTPUT_QUIET ERROR_VARIABLE _npm_error TIMEOUT 300)
set(_built ${DEST}/npm/node_modules/chart.js/dist/chart.umd.js)
if(_npm_result EQUAL 0 AND EXISTS ${_built})
  file(COPY_FILE ${_built} ${DEST}/chart.umd.js)
else()
  message(WARNING "Chart.js ${VERSION} could not be installed through npm: ${_npm_error}")
endif()
