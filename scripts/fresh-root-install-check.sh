#!/usr/bin/env bash
# Checks the Debian package as an administrator meets it, in a fresh Debian 12
# root (the fresh-root tool: debootstrap once, then a pristine copy per run;
# needs root, some minutes and the network for the packages it depends on).
#   bash scripts/fresh-root-install-check.sh [PACKAGE_DIR]
# PACKAGE_DIR holds harbrook_*.deb (else the release tree is built and
# packaged: cpack -G DEB in build/release). $FRESH_ROOT_TOOL names the tool
# (else ../shared/tools/fresh-root.sh beside the checkout). The root has no
# running systemd (a chroot): what the unit would do is done by hand, with
# the unit's user and places. Inside the root (the same script with
# --inside DIR) it:
#   installs the package with apt-get install ./harbrook_*.deb, and checks
#   that the unit /lib/systemd/system/harbrook.service came with it,
#   enabled, and that the service's key and configuration were made;
#   runs hbkserver -help where /proc is not mounted (a mount namespace of
#   its own without /proc);
#   runs harbrook -analyze -dir /usr/share/doc as a plain user, then with a
#   PDF and an XLSX report (libraries the programs load when first needed,
#   so only the package's Depends brings them), and as root, which must
#   print no warning about the product configuration;
#   starts the daemon as the unit does (user harbrook, no arguments but the
#   web port) and follows docs/server.md: root reads the first password, a
#   plain user logs in with it and the published certificate; a trust file
#   the user cannot read is named as such; asks for the web login page;
#   installs the package again (an upgrade: the unit stays enabled);
#   runs hbkserver -install_service -unit_dir DIR as root, without and then
#   with systemd installed (not running), and checks its message, the
#   unit's ExecStart and systemd-analyze verify;
#   removes the package (apt-get remove): the programs go, no unit is
#   enabled, the configuration and the reports stay; then purges it, which
#   removes those too.
# Every step prints what it ran and what came out; the exit code is that of
# the first failed check.
set -euo pipefail

step() { printf '\n### %s\n' "$*"; }
fail() { echo "FAILED: $*"; exit 1; }
run() { printf '$ %s\n' "$*"; "$@"; }

# The links that enable the unit; none when it is not enabled.
enabled_links() {
    local link
    for link in /etc/systemd/system/*.wants/harbrook.service; do
        [ -L "$link" ] && echo "$link -> $(readlink "$link")"
    done
    return 0
}

# hbkserver -install_service where systemd does not run: it writes the
# unit, says why it stops there (the reason given) and exits with 1.
install_without_systemd() {
    local reason=$1 rc=0
    run hbkserver -install_service -unit_dir /root/units 2>/tmp/install.txt || rc=$?
    cat /tmp/install.txt
    echo "exit code $rc"
    [ "$rc" = 1 ] || fail "expected exit code 1 ($reason)"
    grep -q "^$reason: the unit was written to /root/units/harbrook.service" /tmp/install.txt ||
        fail "the message where $reason"
}

inside() {
    local debs=$1
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
    step "apt-get install of the package"
    apt-get update -qq
    local deb
    deb=$(ls "$debs"/harbrook_*.deb)
    echo "$ apt-get install -y $deb"
    apt-get install -y -qq "$deb" >/tmp/apt.log 2>&1 || { tail -20 /tmp/apt.log; fail "apt-get install"; }
    grep -iE "warning|error" /tmp/apt.log || true
    dpkg-query -W -f='${Status} ${Version}\n' harbrook | grep -q "install ok installed" || fail "harbrook not installed"
    run dpkg-query -W -f='${Package} ${Version}\nDepends: ${Depends}\n' harbrook
    run id harbrook
    run ls -ld /etc/harbrook /var/lib/harbrook
    [ "$(stat -c %a /etc/harbrook)" = 755 ] || fail "/etc/harbrook is not 0755"
    [ "$(stat -c %a /var/lib/harbrook)" = 750 ] || fail "/var/lib/harbrook is not 0750"
    run ls -l /etc/harbrook
    [ -s /etc/harbrook/key ] && [ -s /etc/harbrook/harbrook.qly ] || fail "the service's key and configuration are missing"
    run ls /usr/bin/harbrook /usr/bin/hbkserver /usr/lib/harbrook /usr/libexec/harbrook /usr/share/harbrook
    echo '$ ldd /usr/bin/hbkserver | grep harbrook'
    ldd /usr/bin/hbkserver | grep harbrook

    step "the unit came with the package, enabled"
    run ls -l /lib/systemd/system/harbrook.service
    echo '$ ls -l /etc/systemd/system/*.wants/harbrook.service'
    local links
    links=$(enabled_links)
    echo "$links"
    [[ $links == *"/lib/systemd/system/harbrook.service"* ]] || fail "the unit is not enabled"

    step "hbkserver -help where /proc is not mounted"
    echo '$ unshare --mount sh -c "umount -l /proc && hbkserver -help"'
    unshare --mount sh -c 'umount -l /proc && test ! -e /proc/self/exe && hbkserver -help' >/tmp/help.txt 2>&1 ||
        { cat /tmp/help.txt; fail "hbkserver without /proc"; }
    head -3 /tmp/help.txt; echo ...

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

    step "root's own commands print no warning"
    local command
    for command in "-list_commands" "-analyze -dir /usr/share/doc/harbrook"; do
        # shellcheck disable=SC2086
        run harbrook $command -quiet >/tmp/root.txt 2>&1 || { cat /tmp/root.txt; fail "harbrook $command as root"; }
        head -4 /tmp/root.txt
        ! grep -qi "product configuration\|warning" /tmp/root.txt || fail "root was warned"
    done

    step "the service as its unit runs it, and a plain user's login (docs/server.md)"
    echo '$ runuser -u harbrook -- env INVOCATION_ID=fresh-root hbkserver -web_server_port 18094 &   (the unit: User=harbrook, ExecStart=/usr/bin/hbkserver)'
    runuser -u harbrook -- env INVOCATION_ID=fresh-root hbkserver -web_server_port 18094 </dev/null >/tmp/server.log 2>&1 &
    local server=$!
    local i
    for i in $(seq 1 60); do
        grep -q "Initialization Completed" /tmp/server.log && break
        kill -0 "$server" 2>/dev/null || break
        sleep 1
    done
    cat /tmp/server.log
    grep -q "Initialization Completed" /tmp/server.log || { kill "$server" 2>/dev/null || true; fail "service start"; }
    run ls -l /etc/harbrook/server.crt /var/lib/harbrook/config/admin_password
    echo '$ password=$(cat /var/lib/harbrook/config/admin_password)   (as root)'
    local password
    password=$(cat /var/lib/harbrook/config/admin_password)
    local rc=0
    echo '$ runuser -u tester -- env HARBROOK_SERVER_PASSWORD=... harbrook -server_status -user admin'
    runuser -u tester -- env HOME=/home/tester HARBROOK_SERVER_PASSWORD="$password" harbrook -server_status -user admin \
        >/tmp/login.txt 2>&1 || rc=$?
    cat /tmp/login.txt
    [ "$rc" = 0 ] || { kill "$server" 2>/dev/null || true; fail "a plain user's login"; }
    echo '$ runuser -u tester -- env HARBROOK_TLS_CA_FILE=/var/lib/harbrook/config/server.crt ... harbrook -server_status -user admin'
    rc=0
    runuser -u tester -- env HOME=/home/tester HARBROOK_SERVER_PASSWORD="$password" \
        HARBROOK_TLS_CA_FILE=/var/lib/harbrook/config/server.crt harbrook -server_status -user admin \
        >/tmp/trust.txt 2>&1 || rc=$?
    cat /tmp/trust.txt
    [ "$rc" != 0 ] && grep -q "Cannot read the trust file /var/lib/harbrook/config/server.crt: Permission denied" \
        /tmp/trust.txt || { kill "$server" 2>/dev/null || true; fail "the unreadable trust file is not named"; }
    echo '$ GET /login on 127.0.0.1:18094'
    local answer=""
    if exec 3<>/dev/tcp/127.0.0.1/18094; then
        printf 'GET /login HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' >&3
        answer=$(head -1 <&3 | tr -d '\r')
        exec 3<&-
    fi
    echo "$answer"
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    [[ $answer == "HTTP/1."?" 200"* ]] || fail "web login page"

    step "the package installed again (an upgrade): the unit stays enabled"
    echo "$ apt-get install -y --reinstall $deb"
    apt-get install -y -qq --reinstall "$deb" >/tmp/apt-again.log 2>&1 || { tail -20 /tmp/apt-again.log; fail "reinstall"; }
    links=$(enabled_links)
    echo "$links"
    [ -n "$links" ] || fail "the unit is no longer enabled"

    step "hbkserver -install_service -unit_dir DIR as root (no systemd)"
    command -v systemctl >/dev/null && echo "(systemctl is installed)" || echo "(no systemctl here)"
    mkdir -p /root/units
    install_without_systemd "systemctl is not available"
    run cat /root/units/harbrook.service
    grep -qx 'ExecStart="/usr/bin/hbkserver"' /root/units/harbrook.service || fail "ExecStart is not the installed program"
    step "the same with systemd installed (not running, as in a container), and systemd-analyze verify"
    apt-get install -y -qq systemd >/tmp/apt-systemd.log 2>&1 || { tail -20 /tmp/apt-systemd.log; fail "installing systemd"; }
    install_without_systemd "systemd is not running"
    run systemd-analyze verify /root/units/harbrook.service && echo "systemd-analyze verify: accepted" ||
        fail "systemd-analyze verify"
    run systemctl is-enabled harbrook.service || true

    step "a report in the service's directory, then apt-get remove"
    install -d -o harbrook -g harbrook /var/lib/harbrook/reports
    runuser -u harbrook -- env HOME=/var/lib/harbrook XDG_CONFIG_HOME=/var/lib/harbrook/config \
        HARBROOK_KEY_FILE=/etc/harbrook/key \
        harbrook -analyze -dir /usr/share/doc -save_html_report /var/lib/harbrook/reports >/dev/null 2>&1 ||
        fail "report as harbrook"
    run ls /var/lib/harbrook/reports
    echo '$ apt-get remove -y harbrook'
    apt-get remove -y -qq harbrook >/tmp/apt-remove.log 2>&1 || { tail -20 /tmp/apt-remove.log; fail "apt-get remove"; }
    for gone in /usr/bin/harbrook /usr/bin/hbkserver /usr/lib/harbrook /usr/libexec/harbrook /usr/share/harbrook \
        /lib/systemd/system/harbrook.service; do
        [ ! -e "$gone" ] || fail "$gone is still there"
    done
    echo "programs, libraries, data and unit removed"
    links=$(enabled_links)
    [ -z "$links" ] || { echo "$links"; fail "an enabled unit is left"; }
    local state
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [[ $state != enabled* ]] || fail "the unit is still enabled"
    echo "no enabled unit is left"
    run ls -l /etc/harbrook /var/lib/harbrook/reports
    ls /var/lib/harbrook/reports/*.html >/dev/null || fail "the reports went"
    [ -e /etc/harbrook/harbrook.qly ] || fail "the configuration went"
    run id harbrook

    step "apt-get purge removes the configuration and the state"
    echo '$ apt-get purge -y harbrook'
    apt-get purge -y -qq harbrook >/tmp/apt-purge.log 2>&1 || { tail -20 /tmp/apt-purge.log; fail "apt-get purge"; }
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
