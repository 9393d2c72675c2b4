#!/usr/bin/env python3
"""Runs every command line that README.md and the documents in docs/ show,
so that the documents cannot drift from the programs.

A command line is a line of a fenced code block that starts with "$ ". The
program is `harbrook` or `hbkserver` (with or without build/release/bin/ in
front); the lines run in a fixture directory that holds the folders the
examples name, with a private home, configuration and state directory. A line
fails when it exits with another code than the one it shows or when its
command or one of its options is refused; in README.md also when it does not
print a line shown below it (with the fixture at /tmp/docsfx; "...", blank
lines and the summary's date, time, performance, process time, host and user
are not compared). Its comment says what is special:

  # exit code N                   the line shows a failure: N is expected
  # stopped with Ctrl-C           runs until stopped: it gets SIGINT once it runs
  # not run by the docs test...   not run (set-up commands, services); its
                                  options are still checked against the help

The server commands (-server_...) run against a loopback `hbkserver -console`
started for them; the test adds "-port N" when the line names no port.
README.md's "Packages: all N installed." (what the set-up prints) must name
the number of packages scripts/deps.sh checks.

Usage: doc_commands_test.py BIN_DIR SOURCE_DIR [--show]
(--show prints each line's output, to copy into the documents.)
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../support"))
from loopback_port import free_port  # noqa: E402

REFUSED = ("for the options of this command", "Invalid command name", "for command line syntax")
ADMIN_PASSWORD = "Docs-Test-Pa55"


def command_lines(path):
    """(line number, text, shown) of every "$ " line inside a fenced block;
    shown: the lines below it up to the next "$ " line or the block's end,
    what the document says the command prints."""
    found, fenced, shown = [], False, None
    with open(path, encoding="utf-8") as text:
        for number, line in enumerate(text, 1):
            if line.lstrip().startswith("```"):
                fenced, shown = not fenced, None
            elif fenced and line.startswith("$ "):
                shown = []
                found.append((number, line[2:].rstrip("\n"), shown))
            elif fenced and shown is not None:
                shown.append(line.rstrip("\n"))
    return found


# Shown lines that differ from run to run: they are not compared.
VARYING = re.compile(r"^(\.\.\.|Please Wait, Operation In Progress \.\.\.|(Date|Time|Performance|Process Time|"
                     r"Host Name|User Name) +- .*|)$")
# The fixture directory of the shown lines.
SHOWN_FIXTURE = "/tmp/docsfx"


def missing_lines(shown, output, fixture):
    """The shown lines (the fixture's path put in, those that vary left out)
    that the output does not hold; lines are compared with their runs of
    blanks as one (a longer path moves the columns), in any order (a parallel
    scan lists in any order)."""
    def words(line):
        return " ".join(line.split())
    printed = set(words(line) for line in output.splitlines())
    return [line for line in shown if not VARYING.match(line.strip())
            and words(line.replace(SHOWN_FIXTURE, fixture)) not in printed]


def split_line(text):
    """The words of a line and its comment (the text after an unquoted #)."""
    lexer = shlex.shlex(text, posix=True, punctuation_chars=False)
    lexer.whitespace_split = True
    lexer.commenters = "#"
    words = list(lexer)
    comment = ""
    quote = None
    for index, char in enumerate(text):
        if quote:
            quote = None if char == quote else quote
        elif char in "'\"":
            quote = char
        elif char == "#" and (index == 0 or text[index - 1] == " "):
            comment = text[index + 1:].strip()
            break
    return words, comment


def make_fixture(root):
    """The folders and files the examples name."""
    def write(name, data):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)

    picture = bytes(range(256)) * 80
    write("photos/2025/img1.jpg", picture)
    write("photos/copy.jpg", picture)
    write("docs/a.txt", b"hello\n")
    write("docs/b.txt", b"hello\n")
    write("docs/notes.log", b"a log line\n" * 40)
    write("old/tmp1.tmp", b"x" * 100)
    write("old/sub/tmp2.tmp", b"y" * 100)
    for name in ("batch", "backup", "mirror", "reports", "archives", "exported", "data", "bench"):
        os.makedirs(os.path.join(root, name), exist_ok=True)
    write("rules.xml", b'<rules logic="AND">\n    <name op="WILDCARD">*.log</name>\n</rules>\n')
    write("text-rules.xml", b'<rules logic="AND">\n    <category op="EQ">\n'
          b'        <plugin>Simple File Classification Plugin</plugin>\n        <class>Documents</class>\n'
          b'    </category>\n    <text op="REGEX">log l[a-z]+e</text>\n</rules>\n')
    write("analysis.xml", b"<analyze name='Docs Analysis'><inputs mode='SAVED-LIST'><dir>%s</dir></inputs>"
          b"</analyze>\n" % os.path.join(root, "docs").encode())


class Server:
    """A loopback hbkserver -console for the server commands."""

    def __init__(self, bin_dir, env):
        self.port = free_port()
        self.env = env
        self.process = subprocess.Popen([os.path.join(bin_dir, "hbkserver"), "-console", "-control_port",
                                         str(self.port)], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.output = ""
        self.wait_for("Harbrook Initialization Completed")

    def read(self):
        try:
            chunk = self.process.stdout.read()
        except (TypeError, BlockingIOError):
            chunk = None
        if chunk:
            self.output += chunk
        return self.output

    def wait_for(self, text, seconds=120):
        end = time.time() + seconds
        while text not in self.read():
            if time.time() > end or self.process.poll() is not None:
                raise AssertionError("the server did not start: no '%s' in:\n%s" % (text, self.output))
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(60)


def help_options(program, env, command):
    """The options that `harbrook -help COMMAND` shows."""
    result = subprocess.run([program, "-help", command], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=60)
    return set(re.findall(r"(?m)^\s*(-[a-z_0-9]+)", result.stdout)) | set(re.findall(r"(-[a-z_0-9]+)", result.stdout))


def run_interactive(args, env, cwd):
    """Starts a command that runs until stopped and stops it once it runs."""
    process = subprocess.Popen(args, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    os.set_blocking(process.stdout.fileno(), False)
    output, end = "", time.time() + 120
    while "Operation In Progress" not in output and process.poll() is None and time.time() < end:
        try:
            chunk = process.stdout.read()
        except (TypeError, BlockingIOError):
            chunk = None
        if chunk:
            output += chunk
        else:
            time.sleep(0.05)
    if process.poll() is None:
        process.send_signal(signal.SIGINT)
    try:
        rest, _ = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        rest, _ = process.communicate()
    return process.returncode, output + (rest or "")


def package_count_failures(source):
    """The set-up's line "Packages: all N installed." where README.md shows
    it: N is the number of packages scripts/deps.sh checks."""
    text = open(os.path.join(source, "scripts", "deps.sh")).read()
    listed = text[text.index("packages=(") + len("packages=("):]
    listed = listed[:listed.index("\n)")]
    count = len([word for word in listed.split() if word != '"$@"'])
    failures = []
    for number, line in enumerate(open(os.path.join(source, "README.md")).read().splitlines(), 1):
        match = re.match(r"^Packages: all (\d+) installed\.$", line)
        if match and int(match.group(1)) != count:
            failures.append("README.md:%d: %s\n  scripts/deps.sh checks %d packages" % (number, line, count))
    return failures


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    source = os.path.abspath(sys.argv[2])
    show = "--show" in sys.argv[3:]
    places = tempfile.mkdtemp(prefix="hbk-docs-")
    fixture = os.path.join(places, "work")
    env = dict(os.environ)
    env.update({"HOME": places + "/home", "XDG_CONFIG_HOME": places + "/config",
                "XDG_DATA_HOME": places + "/data", "HARBROOK_STATE_DIR": places + "/state",
                "HARBROOK_CONF_DIR": places + "/conf", "HARBROOK_BIND_ADDRESS": "127.0.0.1",
                "HARBROOK_ADMIN_PASSWORD": ADMIN_PASSWORD, "HARBROOK_SERVER_PASSWORD": ADMIN_PASSWORD,
                "HARBROOK_PERF_TEST_TIME": "50"})
    for sub in ("home", "config", "data", "state", "conf"):
        os.makedirs(os.path.join(places, sub), exist_ok=True)
    programs = {"harbrook": os.path.join(bin_dir, "harbrook"), "hbkserver": os.path.join(bin_dir, "hbkserver")}
    failures, count, server = package_count_failures(source), 0, None
    try:
        documents = ["README.md"] + sorted("docs/" + name for name in os.listdir(os.path.join(source, "docs"))
                                           if name.endswith(".md"))
        for document in documents:
            shutil.rmtree(fixture, ignore_errors=True)
            make_fixture(fixture)
            for number, text, shown in command_lines(os.path.join(source, document)):
                where = "%s:%d: %s" % (document, number, text)
                words, comment = split_line(text)
                assignments = {}
                while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
                    name, value = words.pop(0).split("=", 1)
                    assignments[name] = value
                name = os.path.basename(words[0]) if words else ""
                if name not in programs:
                    if "not run by the docs test" not in comment:
                        failures.append(where + "\n  not a harbrook or hbkserver line, and not marked as not run")
                    continue
                args = [programs[name]] + words[1:]
                command = words[1][1:] if len(words) > 1 and words[1].startswith("-") else ""
                if "not run by the docs test" in comment:
                    if name == "harbrook" and command and command != "help":
                        known = help_options(programs[name], env, command)
                        unknown = [w for w in words[2:] if re.match(r"^-[a-z_]+$", w) and w not in known]
                        if unknown:
                            failures.append(where + "\n  options the help does not show: " + " ".join(unknown))
                    continue
                expected = 0
                match = re.search(r"exit code (\d+)", comment)
                if match:
                    expected = int(match.group(1))
                if name == "harbrook" and command.startswith("server_"):
                    if server is None:
                        server = Server(bin_dir, env)
                    if "-port" not in words:
                        args += ["-port", str(server.port)]
                line_env = dict(env, **assignments)
                count += 1
                started = time.time()
                if "stopped with Ctrl-C" in comment:
                    code, output = run_interactive(args, line_env, fixture)
                else:
                    result = subprocess.run(args, env=line_env, cwd=fixture, input="Y\n", capture_output=True,
                                            text=True, timeout=300)
                    code, output = result.returncode, result.stdout + result.stderr
                if show:
                    print("==== %s (exit code %d, %.1f s)\n%s" % (where, code, time.time() - started, output))
                if code != expected:
                    failures.append("%s\n  exit code %d, expected %d:\n%s" % (where, code, expected, output))
                elif expected == 0 and any(text in output for text in REFUSED):
                    failures.append("%s\n  the command or an option was refused:\n%s" % (where, output))
                elif document == "README.md" and missing_lines(shown, output, fixture):
                    # The README shows what its commands print.
                    failures.append("%s\n  lines shown that the command does not print:\n    %s\nit printed:\n%s"
                                    % (where, "\n    ".join(missing_lines(shown, output, fixture)), output))
    finally:
        if server:
            server.stop()
        shutil.rmtree(places, ignore_errors=True)
    print("%d command lines run" % count)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
