#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those still missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev zlib1g-dev libpugixml-dev nlohmann-json3-dev libpcre2-dev libacl1-dev
  unixodbc unixodbc-dev libsqliteodbc sqlite3 libsqlite3-dev
  postgresql odbc-postgresql
  libxml2-utils acl
  libhpdf-dev fonts-dejavu-core libxlsxwriter-dev libminizip-dev libcurl4-openssl-dev libmicrohttpd-dev
  poppler-utils python3-openpyxl python3-aiosmtpd unzip curl
  nodejs chromium chromium-driver python3-selenium
  openjdk-17-jdk-headless
  qt6-base-dev qt6-qpa-plugins libgl-dev adwaita-icon-theme xvfb xauth
  python3-pyftpdlib python3-openssl openssl
  libpam0g-dev libpam-modules db-util
  systemd
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The web pages' chart library is fetched by the build through npm, which
# Debian ships apart from nodejs (a nodejs from elsewhere brings its own).
if ! command -v npm > /dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends npm
fi
