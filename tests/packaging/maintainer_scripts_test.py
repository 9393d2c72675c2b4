#!/usr/bin/env python3
"""Runs the server package's maintainer scripts through installation,
removal and installation again, against stand-ins for the system's programs
(deb-systemd-helper keeps the unit's state as the real one does: "disable"
drops the record that it was enabled, "mask" keeps it, "purge" forgets it),
and checks that the second installation enables the unit again, also after
an earlier package's removal that disabled it, and that a unit the
administrator disabled before the removal stays disabled.

Only "install", "configure" and "remove" run: the stand-ins take the place of every
program that would change the system (adduser, install, hbkserver), and
purge, which deletes directories, is not run.

Usage: maintainer_scripts_test.py SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile

HELPER = r"""#!/bin/sh
# deb-systemd-helper's state of one unit: enabled, disabled or none (never
# seen), and whether it is masked.
state=$STATE_DIR/$2.state
# Its mask is recorded where the real one records it (below $DPKG_ROOT).
masked=$DPKG_ROOT/var/lib/systemd/deb-systemd-helper-masked
echo "deb-systemd-helper $*" >>"$STATE_DIR/calls"
case $1 in
--quiet) shift; set -- "$@"; state=$STATE_DIR/$2.state ;;
esac
mask=$masked/$2
case $1 in
enable) echo enabled >"$state" ;;
disable) echo disabled >"$state" ;;
update-state) [ -e "$state" ] || echo disabled >"$state" ;;
was-enabled) [ ! -e "$state" ] || [ "$(cat "$state")" = enabled ] ;;
mask) mkdir -p "$masked"; touch "$mask" ;;
unmask) rm -f "$mask" ;;
purge) rm -f "$state" ;;
esac
"""

NOOP = "#!/bin/sh\nexit 0\n"


def run(script, args, env):
    result = subprocess.run(["/bin/sh", script] + args, env=env, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError("%s %s exited with %d:\n%s%s" % (script, " ".join(args), result.returncode,
                                                              result.stdout, result.stderr))


def state(directory, unit):
    path = os.path.join(directory, unit + ".state")
    enabled = open(path).read().strip() if os.path.exists(path) else "none"
    masked = os.path.exists(os.path.join(directory, "var/lib/systemd/deb-systemd-helper-masked", unit))
    return enabled, masked


def main():
    scripts = os.path.join(os.path.abspath(sys.argv[1]), "packaging", "debian", "server")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        for name, text in {"deb-systemd-helper": HELPER, "deb-systemd-invoke": NOOP, "adduser": NOOP,
                           "install": NOOP, "hbkserver": NOOP, "getent": NOOP, "systemctl": NOOP}.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w") as out:
                out.write(text)
            os.chmod(path, 0o755)
        env = {"PATH": bin_dir + ":/usr/bin:/bin", "STATE_DIR": work, "DPKG_ROOT": work}
        unit = "harbrook.service"
        steps = [
            ("preinst", ["install"], ("none", False), "a first installation's preinst leaves the unit alone"),
            ("postinst", ["configure", ""], ("enabled", False), "a first installation enables the unit"),
            ("prerm", ["remove"], ("enabled", False), "the removal's prerm only stops it"),
            ("postrm", ["remove"], ("enabled", True), "a removal masks the unit and keeps its record"),
            # dpkg calls the next preinst and postinst with the version whose
            # configuration files stayed: the postinst's path of an upgrade.
            ("preinst", ["install", "16.8.24"], ("enabled", True),
             "the preinst of an installation after a removal keeps the record"),
            ("postinst", ["configure", "16.8.24"], ("enabled", False),
             "an installation after a removal enables the unit again"),
            # The administrator disabled the unit (systemctl disable: its
            # links go, the record stays), then removed the package:
            # installed again, it stays disabled and is not started.
            ("administrator-disables", [], ("disabled", False), "the administrator disables the unit"),
            ("prerm", ["remove"], ("disabled", False), "the removal's prerm"),
            ("postrm", ["remove"], ("disabled", True), "a removal masks the disabled unit and keeps its record"),
            ("preinst", ["install", "16.8.24"], ("disabled", True),
             "the preinst of an installation after that removal keeps the record"),
            ("postinst", ["configure", "16.8.24"], ("disabled", False),
             "an installation after that removal leaves the unit disabled"),
            # An earlier package's removal disabled the unit (its record says
            # disabled, nothing masked): installed again, the unit is enabled
            # as on a first installation.
            ("postrm-of-an-earlier-package", ["remove"], ("disabled", False), "an earlier package's removal"),
            ("preinst", ["install", "16.8.20"], ("none", False), "the preinst of an installation after it"),
            ("postinst", ["configure", "16.8.20"], ("enabled", False),
             "an installation after an earlier package's removal enables the unit"),
        ]
        earlier_postrm = os.path.join(work, "postrm-of-an-earlier-package")
        with open(earlier_postrm, "w") as out:
            out.write("#!/bin/sh\n[ \"$1\" = remove ] && deb-systemd-helper disable harbrook.service\nexit 0\n")
        disable = os.path.join(work, "administrator-disables")
        with open(disable, "w") as out:
            out.write("#!/bin/sh\necho disabled >\"$STATE_DIR/harbrook.service.state\"\n")
        for script, args, expected, what in steps:
            if script == "postrm-of-an-earlier-package":
                run(earlier_postrm, args, env)
            elif script == "administrator-disables":
                run(disable, args, env)
            else:
                run(os.path.join(scripts, script), args, env)
            got = state(work, unit)
            print("%s %s: %s (enabled: %s, masked: %s)" % (script, " ".join(args), what, got[0], got[1]))
            if got != expected:
                failures.append("%s %s: expected %s, got %s" % (script, " ".join(args), expected, got))
        # The administrator's disable stays across an upgrade.
        os.remove(os.path.join(work, "calls"))
        with open(os.path.join(work, unit + ".state"), "w") as out:
            out.write("disabled\n")
        run(os.path.join(scripts, "preinst"), ["upgrade", "16.8.24"], env)
        run(os.path.join(scripts, "postinst"), ["configure", "16.8.24"], env)
        if state(work, unit)[0] != "disabled":
            failures.append("an upgrade enabled a unit the administrator had disabled")
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
