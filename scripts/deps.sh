#!/usr/bin/env bash
# Installs the Debian packages the project needs (and any named as arguments),
# only those still missing. It says what it does in a few lines; apt's own
# output goes to a log file ($HBK_DEPS_LOG, else build/deps.log), shown when
# the installation fails.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev zlib1g-dev libpugixml-dev nlohmann-json3-dev libpcre2-dev libacl1-dev
  unixodbc unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev
  postgresql odbc-postgresql
  libxml2-utils acl attr libcap2-bin fusefat dosfstools exfat-fuse exfatprogs bindfs
  libhpdf-dev fonts-dejavu-core libxlsxwriter-dev libminizip-dev libcurl4-openssl-dev libmicrohttpd-dev
  poppler-utils python3-openpyxl python3-aiosmtpd unzip curl file dpkg-dev rsync
  nodejs chromium chromium-driver python3-selenium
  openjdk-17-jdk-headless
  qt6-base-dev qt6-qpa-plugins libgl-dev adwaita-icon-theme xvfb xauth
  python3-pyftpdlib python3-openssl openssl
  libpam0g-dev libpam-modules db-util
  libsmbclient-dev samba
  systemd
  "$@"
)
log=${HBK_DEPS_LOG:-build/deps.log}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The web pages' chart library is fetched by the build through npm, which
# Debian ships apart from nodejs (a nodejs from elsewhere brings its own).
if ! command -v npm > /dev/null && [[ " ${missing[*]} " != *" npm "* ]]; then
  missing+=(npm)
fi
if ((${#missing[@]} == 0)); then
  echo "Packages: all ${#packages[@]} installed."
  exit 0
fi

mkdir -p "$(dirname "$log")"
: >"$log"
# run TEXT COMMAND...: says what it does, runs the command into the log and,
# when it fails, shows the end of the log and stops.
run() {
  local text=$1 start=$SECONDS
  shift
  printf '%s ... ' "$text"
  if "$@" >>"$log" 2>&1 </dev/null; then
    echo "done ($((SECONDS - start)) s)"
    return 0
  fi
  echo "failed"
  echo "--- the last 100 lines of $log:" >&2
  tail -n 100 "$log" >&2
  echo "--- (the whole output of apt is in $log)" >&2
  exit 1
}
export DEBIAN_FRONTEND=noninteractive
echo "Packages: installing ${#missing[@]} missing (apt's output goes to $log):"
echo "  ${missing[*]}" | fold -s -w 100 | sed 's/ *$//; 2,$s/^/  /'
run "Reading the package lists" apt-get update -qq
run "Installing ${#missing[@]} packages" apt-get install -y -qq --no-install-recommends "${missing[@]}"
