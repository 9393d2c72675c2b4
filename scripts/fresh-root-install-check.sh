#!/usr/bin/env bash
# Checks the Debian package as an administrator meets it, in a fresh Debian 12
# root (the fresh-root tool: debootstrap once, then a pristine copy per run;
# needs root, some minutes and the network for the packages it depends on).
#   bash scripts/fresh-root-install-check.sh [PACKAGE_DIR]
# PACKAGE_DIR holds harbrook_*.deb (else the release tree is built and
# packaged: cpack -G DEB in build/release). $FRESH_ROOT_TOOL names the tool
# (else ../shared/tools/fresh-root.sh beside the checkout). Inside the root
# (the same script with --inside DIR) it:
#   installs the package (dpkg -i, then apt-get -f install for what it needs);
#   runs harbrook -analyze -dir /usr/share/doc as a plain user, then with a
#   PDF and an XLSX report (libraries the programs load when first needed,
#   so only the package's Depends brings them);
#   runs hbkserver -install_service -unit_dir DIR as root, without and then
#   with systemd installed (not running), and checks the unit's ExecStart and
#   systemd-analyze verify;
#   runs runuser -u harbrook -- hbkserver -help;
#   starts hbkserver -console as harbrook with its web interface, asks for
#   the web login page and logs in from the utility;
#   removes the package (dpkg -r) and checks that the programs went and the
#   configuration and the reports stayed; then purges it (dpkg -P), which
#   removes those too.
# Every step prints what it ran and what came out; the exit code is that of
# the first failed check.
set -euo pipefail

step() { printf '\n### %s\n' "$*"; }
fail() { echo "FAILED: $*"; exit 1; }
run() { printf '$ %s\n' "$*"; "$@"; }

inside() {
    local debs=$1
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
    step "dpkg -i of the package"
    apt-get update -qq
    local deb
    deb=$(ls "$debs"/harbrook_*.deb)
    run dpkg -i "$deb" || true
    echo '$ apt-get -f install -y   (the dependencies dpkg-shlibdeps named)'
    apt-get -f install -y -qq >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; fail "apt-get -f install"; }
    dpkg-query -W -f='${Status} ${Version}\n' harbrook | grep -q "install ok installed" || fail "harbrook not installed"
    run dpkg-query -W -f='${Package} ${Version}\nDepends: ${Depends}\n' harbrook
    run id harbrook
    run ls -ld /etc/harbrook /var/lib/harbrook
    run ls /usr/bin/harbrook /usr/bin/hbkserver /usr/lib/harbrook /usr/libexec/harbrook /usr/share/harbrook
    echo '$ ldd /usr/bin/hbkserver | grep harbrook'
    ldd /usr/bin/hbkserver | grep harbrook

    step "harbrook -analyze -dir /usr/share/doc as a plain user"
    useradd -m tester
    run runuser -u tester -- env HOME=/home/tester harbrook -analyze -dir /usr/share/doc >/tmp/analyze.txt 2>&1 ||
        { cat /tmp/analyze.txt; fail "analysis as a plain user"; }
    sed -n 1,12p /tmp/analyze.txt; echo ...; grep -E "^Status" /tmp/analyze.txt
    grep -q "Operation Successfully Completed" /tmp/analyze.txt || fail "analysis did not complete"
    local kind
    for kind in pdf xlsx; do
        run runuser -u tester -- env HOME=/home/tester harbrook -analyze -dir /usr/share/doc/harbrook -quiet \
            -save_${kind}_report /home/tester/report.$kind >/tmp/report.txt 2>&1 || { cat /tmp/report.txt; fail "$kind report"; }
        run ls -l /home/tester/report.$kind
    done

    step "hbkserver -install_service -unit_dir DIR as root (no systemd)"
    command -v systemctl >/dev/null && echo "(systemctl is installed)" || echo "(no systemctl here)"
    mkdir -p /root/units
    local rc=0
    run hbkserver -install_service -unit_dir /root/units || rc=$?
    echo "exit code $rc"
    [ "$rc" = 1 ] || fail "expected exit code 1 without systemd"
    run cat /root/units/harbrook.service
    grep -qx 'ExecStart="/usr/bin/hbkserver"' /root/units/harbrook.service || fail "ExecStart is not the installed program"
    step "the same with systemd installed (not running, as in a container), and systemd-analyze verify"
    apt-get install -y -qq systemd >/tmp/apt-systemd.log 2>&1 || { tail -20 /tmp/apt-systemd.log; fail "installing systemd"; }
    rc=0
    run hbkserver -install_service -unit_dir /root/units || rc=$?
    echo "exit code $rc"
    [ "$rc" = 1 ] || fail "expected exit code 1 without a running systemd"
    run systemd-analyze verify /root/units/harbrook.service && echo "systemd-analyze verify: accepted" ||
        fail "systemd-analyze verify"

    step "runuser -u harbrook -- hbkserver -help"
    run runuser -u harbrook -- hbkserver -help

    step "hbkserver -console as harbrook, a login from the utility"
    local password=Fresh-Root-Check-1
    local config=/var/lib/harbrook/config
    install -d -o harbrook -g harbrook -m 0700 "$config"
    # A console run keeps its key beside its user configuration unless told
    # to use the service's (which sealed /etc/harbrook/harbrook.qly).
    echo "$ runuser -u harbrook -- env XDG_CONFIG_HOME=$config HARBROOK_KEY_FILE=/etc/harbrook/key HARBROOK_ADMIN_PASSWORD=... hbkserver -console -web_server_port 18094 &"
    runuser -u harbrook -- env HOME=/var/lib/harbrook XDG_CONFIG_HOME="$config" HARBROOK_KEY_FILE=/etc/harbrook/key \
        HARBROOK_ADMIN_PASSWORD="$password" hbkserver -console -web_server_port 18094 </dev/null >/tmp/server.log 2>&1 &
    local server=$!
    local i
    for i in $(seq 1 60); do
        grep -q "Initialization Completed" /tmp/server.log && break
        kill -0 "$server" 2>/dev/null || break
        sleep 1
    done
    cat /tmp/server.log
    grep -q "Initialization Completed" /tmp/server.log || { kill "$server" 2>/dev/null || true; fail "server start"; }
    echo '$ GET /login on 127.0.0.1:18094'
    local answer=""
    if exec 3<>/dev/tcp/127.0.0.1/18094; then
        printf 'GET /login HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
        answer=$(head -1 <&3 | tr -d '\r')
        exec 3<&-
    fi
    echo "$answer"
    [[ $answer == "HTTP/1."?" 200"* ]] || { kill "$server" 2>/dev/null || true; fail "web login page"; }
    local cert
    cert=$(find "$config" /etc/harbrook -name server.crt | head -1)
    echo "$ HARBROOK_TLS_CA_FILE=$cert HARBROOK_SERVER_PASSWORD=... harbrook -server_show_users -user admin"
    rc=0
    HARBROOK_TLS_CA_FILE="$cert" HARBROOK_SERVER_PASSWORD="$password" harbrook -server_show_users -user admin \
        >/tmp/login.txt 2>&1 || rc=$?
    cat /tmp/login.txt
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    [ "$rc" = 0 ] && grep -q "admin" /tmp/login.txt || fail "login from the utility"

    step "a report in the service's directory, then dpkg -r"
    install -d -o harbrook -g harbrook /var/lib/harbrook/reports
    runuser -u harbrook -- env HOME=/var/lib/harbrook XDG_CONFIG_HOME="$config" HARBROOK_KEY_FILE=/etc/harbrook/key \
        harbrook -analyze -dir /usr/share/doc -save_html_report /var/lib/harbrook/reports >/dev/null 2>&1 ||
        fail "report as harbrook"
    run ls /var/lib/harbrook/reports
    run dpkg -r harbrook
    for gone in /usr/bin/harbrook /usr/bin/hbkserver /usr/lib/harbrook /usr/libexec/harbrook /usr/share/harbrook; do
        [ ! -e "$gone" ] || fail "$gone is still there"
    done
    echo "programs, libraries and data removed"
    run ls -l /etc/harbrook /var/lib/harbrook/reports
    ls /var/lib/harbrook/reports/*.html >/dev/null || fail "the reports went"
    [ -e /etc/harbrook/harbrook.qly ] || fail "the configuration went"
    run id harbrook

    step "dpkg -P (purge) removes the configuration and the state"
    run dpkg -P harbrook
    for gone in /etc/harbrook /var/lib/harbrook; do
        [ ! -e "$gone" ] || fail "$gone is still there after the purge"
    done
    echo "/etc/harbrook and /var/lib/harbrook removed"
    echo
    echo "fresh-root install check: all passed"
}

if [ "${1:-}" = --inside ]; then
    inside "$2"
    exit 0
fi

[ "$(id -u)" = 0 ] || { echo "Run as root (it makes a root with debootstrap)."; exit 1; }
cd "$(dirname "$0")/.."
tool=${FRESH_ROOT_TOOL:-../shared/tools/fresh-root.sh}
[ -f "$tool" ] || { echo "The fresh-root tool is missing: $tool (FRESH_ROOT_TOOL names it)"; exit 1; }
debs=${1:-}
if [ -z "$debs" ]; then
    bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHBK_BUILD_TESTS=OFF
    (cd build/release && cpack -G DEB >/dev/null)
    debs=build/release
fi
ls "$debs"/harbrook_*.deb >/dev/null
# The tool copies the folder above its own into the root as /root/shared:
# a folder of the tool and the packages takes the packages in.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/tools" "$stage/debs"
cp "$tool" "$stage/tools/"
cp "$debs"/harbrook_*.deb "$stage/debs/"
bash "$stage/tools/$(basename "$tool")" . 'bash scripts/fresh-root-install-check.sh --inside /root/shared/debs'
