#!/usr/bin/env bash
# Checks the Debian package as an administrator meets it, in fresh Debian 12
# roots (the fresh-root tool: debootstrap once, then a pristine copy per run;
# needs root, the network for the packages, and a long while: the first
# root builds the project).
#   bash scripts/fresh-root-install-check.sh [PACKAGE_DIR]
# Without PACKAGE_DIR (which holds harbrook_*.deb) the packages are built in
# a fresh root as the README and docs/server.md say (the same script with
# --build): bash scripts/run.sh, then cpack -G DEB in build/release, and
# lintian --pedantic on them. $FRESH_ROOT_TOOL names the tool (else
# ../shared/tools/fresh-root.sh beside the checkout), $FRESH_ROOT its root
# (else /var/tmp/hbk-fresh). The packages then go into a second fresh root,
# which has no running systemd at first (a chroot): what the unit would do
# is done by hand, with the unit's user and places. Inside it (--inside DIR)
# the script:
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
#   unit's ExecStart and systemd-analyze verify; starts hbkgui where /proc is
#   not mounted (the client package);
#   removes the package (apt-get remove): the programs go, the unit is
#   masked (nothing starts it), the configuration and the reports stay;
#   installs it again: the unit is enabled again; removes it once more and
#   leaves the unit disabled as an earlier package's removal did, then
#   installs it: the unit is enabled again; disables the unit as an
#   administrator does (systemctl disable), removes the package and installs
#   it: the unit stays disabled.
# Then, where systemd-nspawn is installed, that root is booted (-b) and a
# unit of the check (--booted) checks the service that systemd started: it
# runs, no unit failed; it turns the web interface on as docs/server.md says
# and logs in to it as admin; disables the service (systemctl disable
# --now), removes and installs the package: disabled and not running; then
# purges the package, which removes the configuration and the state too. Without systemd-nspawn the purge is
# checked in the chroot and the boot is left out (said so).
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
    local client
    client=$(ls "$debs"/harbrook-client_*.deb 2>/dev/null || true)
    if [ -n "$client" ]; then
        step "hbkgui where /proc is not mounted (the client package, which brings systemd too)"
        apt-get install -y -qq "$client" >/tmp/apt-client.log 2>&1 || { tail -20 /tmp/apt-client.log; fail "the client package"; }
        echo '$ unshare --mount sh -c "umount -l /proc && QT_QPA_PLATFORM=offscreen timeout 10 hbkgui"'
        local gui=0
        unshare --mount sh -c 'umount -l /proc && test ! -e /proc/self/exe && QT_QPA_PLATFORM=offscreen timeout 10 hbkgui' \
            >/tmp/gui.txt 2>&1 || gui=$?
        head -5 /tmp/gui.txt
        echo "exit code $gui (124: still running after 10 s)"
        ! grep -q "error while loading shared libraries" /tmp/gui.txt && [ "$gui" != 127 ] || fail "hbkgui without /proc"
        apt-get remove -y -qq harbrook-client >/dev/null 2>&1 || fail "removing the client package"
    fi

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
    # The links stay with the record of the unit's state (the next
    # installation enables it again from them); the mask keeps them from
    # starting anything.
    run ls -l /etc/systemd/system/harbrook.service
    [ "$(readlink /etc/systemd/system/harbrook.service)" = /dev/null ] || fail "the unit is not masked"
    local state
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [[ $state == masked* ]] || fail "the unit is not masked"
    echo "the unit is masked: nothing starts it"
    run ls -l /etc/harbrook /var/lib/harbrook/reports
    ls /var/lib/harbrook/reports/*.html >/dev/null || fail "the reports went"
    [ -e /etc/harbrook/harbrook.qly ] || fail "the configuration went"
    run id harbrook

    step "apt-get install after the removal: the unit is enabled again"
    echo "$ apt-get install -y $deb"
    apt-get install -y "$deb" >/tmp/apt-after-remove.log 2>&1 ||
        { tail -20 /tmp/apt-after-remove.log; fail "apt-get install after the removal"; }
    grep -iE "disabled|static unit|warning|error" /tmp/apt-after-remove.log || true
    ! grep -q "disabled or a static unit" /tmp/apt-after-remove.log || fail "apt says the unit is disabled"
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [ "$state" = enabled ] || fail "the unit is not enabled after the installation that followed a removal"
    links=$(enabled_links)
    echo "$links"
    [[ $links == *"/lib/systemd/system/harbrook.service"* ]] || fail "the unit's link is missing"

    step "an earlier package's removal (the unit disabled, not masked), then apt-get install: enabled again"
    apt-get remove -y -qq harbrook >/tmp/apt-remove-earlier.log 2>&1 ||
        { tail -20 /tmp/apt-remove-earlier.log; fail "apt-get remove"; }
    # What the postrm of an earlier package left: the unit disabled, the
    # record of that kept.
    echo '$ deb-systemd-helper unmask harbrook.service; deb-systemd-helper disable harbrook.service'
    DPKG_MAINTSCRIPT_PACKAGE=harbrook deb-systemd-helper unmask harbrook.service >/dev/null
    DPKG_MAINTSCRIPT_PACKAGE=harbrook deb-systemd-helper disable harbrook.service >/dev/null
    ! DPKG_MAINTSCRIPT_PACKAGE=harbrook deb-systemd-helper --quiet was-enabled harbrook.service ||
        fail "the earlier package's removal did not leave the unit disabled"
    echo "$ apt-get install -y $deb"
    apt-get install -y "$deb" >/tmp/apt-after-earlier.log 2>&1 ||
        { tail -20 /tmp/apt-after-earlier.log; fail "apt-get install after an earlier package's removal"; }
    ! grep -q "disabled or a static unit" /tmp/apt-after-earlier.log || fail "apt says the unit is disabled"
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [ "$state" = enabled ] || fail "the unit is not enabled after an earlier package's removal"

    step "the administrator's disable, apt-get remove, apt-get install: the unit stays disabled"
    run systemctl disable harbrook.service
    apt-get remove -y -qq harbrook >/tmp/apt-remove-disabled.log 2>&1 ||
        { tail -20 /tmp/apt-remove-disabled.log; fail "apt-get remove"; }
    echo "$ apt-get install -y $deb"
    apt-get install -y "$deb" >/tmp/apt-after-disabled.log 2>&1 ||
        { tail -20 /tmp/apt-after-disabled.log; fail "apt-get install after the disable and the removal"; }
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [ "$state" = disabled ] || fail "the installation after a removal enabled a unit the administrator had disabled"
    run systemctl enable harbrook.service

    if [ -n "${HBK_BOOT_CHECK:-}" ]; then
        step "ready to boot: the check's own unit runs the booted checks"
        apt-get install -y -qq systemd-sysv curl >/tmp/apt-boot.log 2>&1 || { tail -20 /tmp/apt-boot.log; fail "systemd-sysv"; }
        cat >/etc/systemd/system/hbk-boot-check.service <<'UNIT'
[Unit]
Description=Harbrook package check in the booted root
After=harbrook.service

[Service]
Type=simple
ExecStart=/bin/bash /root/project/scripts/fresh-root-install-check.sh --booted

[Install]
WantedBy=multi-user.target
UNIT
        ln -sf /etc/systemd/system/hbk-boot-check.service /etc/systemd/system/multi-user.target.wants/hbk-boot-check.service
        echo "fresh-root install check: the chroot checks passed, the boot follows"
        return 0
    fi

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

# In the booted root, as the check's unit: the service that systemd started,
# its web interface turned on as docs/server.md says, a web login, the
# purge; the result in /root/boot-check.log and /root/boot-check.rc, then
# the root powers off.
booted() {
    exec >/root/boot-check.log 2>&1
    trap 'echo $? >/root/boot-check.rc; systemctl poweroff' EXIT
    export LC_ALL=C.UTF-8
    step "the booted root: the service systemd started"
    run systemctl is-system-running --wait || true
    run systemctl is-enabled harbrook.service
    run systemctl is-active harbrook.service || fail "the service is not running"
    echo '$ systemctl list-units --state=failed --no-legend'
    local failed
    failed=$(systemctl list-units --state=failed --no-legend --plain)
    echo "$failed"
    echo "$(printf '%s' "$failed" | grep -c .) failed units"
    [ -z "$failed" ] || fail "failed units at boot"
    # Where it listens, as the service itself says (the root has no ss).
    echo '$ journalctl -u harbrook.service | grep "Started on"'
    journalctl -u harbrook.service --no-pager | grep "Started on" || fail "the service did not say where it listens"

    step "the web interface turned on as docs/server.md says"
    run mkdir -p /etc/systemd/system/harbrook.service.d
    echo "$ printf '[Service]\\nExecStart=\\nExecStart=/usr/bin/hbkserver -web_server_port 8080\\n' >/etc/systemd/system/harbrook.service.d/web.conf"
    printf '[Service]\nExecStart=\nExecStart=/usr/bin/hbkserver -web_server_port 8080\n' \
        >/etc/systemd/system/harbrook.service.d/web.conf
    run systemctl daemon-reload
    run systemctl restart harbrook.service
    local i
    for i in $(seq 1 60); do
        journalctl -u harbrook.service --no-pager | grep -q "Web Interface Started on - 127.0.0.1:8080" && break
        sleep 1
    done
    echo '$ journalctl -u harbrook.service | grep "Web Interface"'
    journalctl -u harbrook.service --no-pager | grep "Web Interface" || fail "the web interface did not start"

    step "a web login as admin"
    local password token code
    password=$(cat /var/lib/harbrook/config/admin_password)
    echo '$ curl -c jar http://127.0.0.1:8080/login'
    curl -s -c /tmp/jar -b /tmp/jar http://127.0.0.1:8080/login >/tmp/login.html || fail "the login page"
    token=$(sed -n "s/.*name='token' value='\([^']*\)'.*/\1/p" /tmp/login.html | head -1)
    [ -n "$token" ] || { head -20 /tmp/login.html; fail "no token on the login page"; }
    echo '$ curl -c jar -b jar -H "Origin: http://127.0.0.1:8080" -d username=admin -d password=... -d token=... http://127.0.0.1:8080/login'
    code=$(curl -s -c /tmp/jar -b /tmp/jar -H "Origin: http://127.0.0.1:8080" -D /tmp/login.headers \
        --data-urlencode username=admin --data-urlencode "password=$password" --data-urlencode "token=$token" \
        -o /tmp/logged.html -w '%{http_code}' http://127.0.0.1:8080/login)
    echo "HTTP $code"
    grep -i "^location:" /tmp/login.headers || true
    grep -qi "status?sid=" /tmp/login.headers /tmp/logged.html || fail "the web login of admin"
    echo "admin is logged in"

    step "systemctl disable --now, apt-get remove, apt-get install: disabled and not started"
    local deb state
    deb=$(ls /root/shared/debs/harbrook_*.deb | head -1)
    run systemctl disable --now harbrook.service
    apt-get remove -y -qq harbrook >/tmp/apt-remove-disabled.log 2>&1 ||
        { tail -20 /tmp/apt-remove-disabled.log; fail "apt-get remove"; }
    echo "$ apt-get install -y $deb"
    apt-get install -y "$deb" >/tmp/apt-after-disabled.log 2>&1 ||
        { tail -20 /tmp/apt-after-disabled.log; fail "apt-get install after the disable and the removal"; }
    grep -i "created symlink" /tmp/apt-after-disabled.log && fail "the installation enabled the unit"
    state=$(systemctl is-enabled harbrook.service 2>&1 || true)
    echo "$ systemctl is-enabled harbrook.service"
    echo "$state"
    [ "$state" = disabled ] || fail "the installation after a removal enabled a unit the administrator had disabled"
    state=$(systemctl is-active harbrook.service 2>&1 || true)
    echo "$ systemctl is-active harbrook.service"
    echo "$state"
    [ "$state" = inactive ] || fail "the installation after a removal started a unit the administrator had disabled"

    step "apt-get purge removes the configuration and the state"
    echo '$ apt-get purge -y harbrook'
    apt-get purge -y -qq harbrook >/tmp/apt-purge.log 2>&1 || { tail -20 /tmp/apt-purge.log; fail "apt-get purge"; }
    local gone
    for gone in /etc/harbrook /var/lib/harbrook; do
        [ ! -e "$gone" ] || fail "$gone is still there after the purge"
    done
    echo "/etc/harbrook and /var/lib/harbrook removed"
    echo
    echo "fresh-root install check: the booted checks passed"
}

# In the first fresh root: the packages built as the README and
# docs/server.md say, and lintian's word on them.
build() {
    step "bash scripts/run.sh (the README's set-up), then cpack -G DEB"
    run bash scripts/run.sh /usr/share/doc >/tmp/run.log 2>&1 || { tail -40 /tmp/run.log; fail "scripts/run.sh"; }
    tail -5 /tmp/run.log
    (cd build/release && run cpack -G DEB) >/tmp/cpack.log 2>&1 || { tail -40 /tmp/cpack.log; fail "cpack -G DEB"; }
    grep -i "generated" /tmp/cpack.log || true
    run ls -l build/release/
    step "lintian --pedantic"
    apt-get install -y -qq lintian >/tmp/apt-lintian.log 2>&1 || { tail -20 /tmp/apt-lintian.log; fail "lintian"; }
    run lintian --pedantic build/release/*.deb || true
}

case "${1:-}" in
--inside)
    inside "$2"
    exit 0
    ;;
--booted)
    booted
    exit 0
    ;;
--build)
    build
    exit 0
    ;;
esac

[ "$(id -u)" = 0 ] || { echo "Run as root (it makes a root with debootstrap)."; exit 1; }
cd "$(dirname "$0")/.."
tool=${FRESH_ROOT_TOOL:-../shared/tools/fresh-root.sh}
[ -f "$tool" ] || { echo "The fresh-root tool is missing: $tool (FRESH_ROOT_TOOL names it)"; exit 1; }
root=${FRESH_ROOT:-/var/tmp/hbk-fresh}
export FRESH_ROOT=$root
# The tool copies the folder above its own into the root as /root/shared:
# a folder of the tool and the packages takes the packages in.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/tools" "$stage/debs"
cp "$tool" "$stage/tools/"
tool_copy="$stage/tools/$(basename "$tool")"
debs=${1:-}
if [ -z "$debs" ]; then
    bash "$tool_copy" . 'bash scripts/fresh-root-install-check.sh --build'
    debs="$root.run/root/project/build/release"
fi
ls "$debs"/harbrook_*.deb >/dev/null
cp "$debs"/harbrook*.deb "$stage/debs/"
boot=""
command -v systemd-nspawn >/dev/null && boot="HBK_BOOT_CHECK=1 "
bash "$tool_copy" . "${boot}bash scripts/fresh-root-install-check.sh --inside /root/shared/debs"
if [ -z "$boot" ]; then
    echo
    echo "systemd-nspawn is not installed (package systemd-container): the boot checks are left out"
    exit 0
fi
step "the root booted (systemd-nspawn -b): the check's unit runs in it, then it powers off"
rm -f "$root.run/root/boot-check.log" "$root.run/root/boot-check.rc"
# Where this machine itself runs no systemd (a container), the booted root
# cannot register with a machine manager nor have a unit of its own.
nspawn=(systemd-nspawn -q --private-network)
[ -d /run/systemd/system ] || nspawn+=(--register=no --keep-unit)
echo "$ ${nspawn[*]} -D $root.run -b"
timeout 900 "${nspawn[@]}" -D "$root.run" -b </dev/null >"$stage/boot.log" 2>&1 || true
cat "$root.run/root/boot-check.log" 2>/dev/null || { tail -40 "$stage/boot.log"; fail "the booted check left no log"; }
[ "$(cat "$root.run/root/boot-check.rc" 2>/dev/null)" = 0 ] || { tail -40 "$stage/boot.log"; fail "the booted check"; }
echo
echo "fresh-root install check: all passed"
