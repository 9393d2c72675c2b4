#!/usr/bin/env python3
"""Sort the desktop client's operation dialogs into one folder per operation.

A one-time move: it is run once no branch still edits these folders, and
goes with the commit that makes the move.

Run from the root of a checkout (a git work tree):

    python3 scripts/relayout-client.py            # move and rewrite
    python3 scripts/relayout-client.py --dry-run  # print the plan only

What it does, deterministically (sorted order throughout):
 1. Computes the moves from the rules below: every tracked file directly in
    one of the sorted folders (guiwidgets/opdialogs/, guiviews/setup/,
    guiviews/savereport/) and every tracked test file directly in its mirror
    under tests/ whose name matches a rule goes to that rule's folder. A file
    that a rule keeps in place, or that no rule matches, stays where it is;
    both are listed apart.
 2. Moves each with `git mv`.
 3. Rewrites every mention of a moved file's old path in every tracked text
    file: `#include "opdialogs/dup/TRV_DupDlg.h"`, "guiwidgets/opdialogs/...",
    "tests/guiviews/setup/..._test.cpp", stems without an extension in
    comments, docs, CMake lists (unity skip lists), scripts and test
    fixtures. A mention is "<old folder>/<file stem>" bounded by characters
    that cannot be part of a name on either side.
 4. Is idempotent: the rewrite table also holds the files that an earlier run
    already moved, so a second run moves nothing and finds no old path left
    (and a branch merged later that still names an old path is mended by
    running it again).
"""

import os
import re
import subprocess
import sys

# Rules per sorted folder: (folder relative to the library root, library,
# [(pattern on the file name, target folder relative to the library root or
# None to keep the file where it is)]). First match wins. Test files
# (tests/<library>/<folder>/) follow the same rules by their names.
RULES = [
    ("opdialogs", "guiwidgets", [
        # The launch dialogs of classification and search are tested side by
        # side in one file: it stays with the folder.
        (r"^TRV_ClsSearchDialogs_test\.cpp$", None),
        # The support headers that the operation dialogs' tests share (those
        # of guiviews and guiclient too).
        (r"^(OpDlgTest|SettingBoxCheck)\.h$", None),
        (r"^TRV_Cls", "opdialogs/classify"),
        (r"^TRV_Cmp", "opdialogs/compare"),
        (r"^TRV_Copy", "opdialogs/copy"),
        (r"^TRV_Dup", "opdialogs/dup"),
        (r"^TRV_Fim", "opdialogs/integrity"),
        (r"^TRV_Mon", "opdialogs/changemon"),
        (r"^TRV_Search", "opdialogs/search"),
        (r"^TRV_Size", "opdialogs/size"),
        (r"^TRV_Sync", "opdialogs/sync"),
        (r"^TRV_(ActionListControls|ChangeAction|ExcludeDirsList|ExcludeOptionsTab|FlagList|LaunchDlg"
         r"|OpDlgSupport|OptionsDlg|OptionsTab|ProcessOptions|ReportActionDlg|ReportSaveControls"
         r"|RulesOptionsTab|ScanOptionsRows|SettingBinder|TypedOptionsTab)", "opdialogs/common"),
    ]),
    ("setup", "guiviews", [
        (r"^TRV_Attr", "setup/attrib"),
        (r"^TRV_CommandGroup", "setup/group"),
        (r"^TRV_Del", "setup/delete"),
        (r"^TRV_Hash", "setup/hash"),
        (r"^TRV_Hsm", "setup/organize"),
        (r"^TRV_PZip", "setup/zippreview"),
        (r"^TRV_Zip", "setup/zip"),
        (r"^TRV_Rts", "setup/rts"),
        (r"^TRV_(Scopy|Ssync|Secure)", "setup/secure"),
        (r"^TRV_(DialogKeys|InputsSummary|MenuPlaces|SetupRows)", "setup/common"),
        # The ready-made commands of the "Select Wizard" dialog.
        (r"^TRV_HbkWizardDlg", "setup/wizard"),
        # Cases that walk the dialogs of every operation: with the folder.
        (r"^TRV_(LongestEntries|SetupThreadRows|WholeTexts)_test\.cpp$", None),
        # The product's update window sets up no operation.
        (r"^TRV_HbkUpdateDlg", "productupdate"),
        # Asked by result views, not by a setup dialog.
        (r"^TRV_(ViewLimitDlg|HbkProgressDlg)", "results"),
        # A save dialog: with the other save dialogs' shared part.
        (r"^TRV_SaveReportBatchDlg", "savereport"),
    ]),
    ("savereport", "guiviews", [
        # Each kind's save dialog beside its result window (as those of the
        # duplicates, classification and compression preview already are).
        (r"^TRV_MonSaveReportDlg", "changemon"),
        (r"^TRV_SearchSaveReportDlg", "search"),
        (r"^TRV_SizeSaveReportDlg", "space"),
        # The shared base and options, and the batch save of several results.
        (r"^TRV_SaveReport(BatchDlg|DlgBase|Options)", None),
    ]),
]

TEXT_LIMIT = 4 * 1024 * 1024


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True, text=True).stdout


def tracked_files():
    out = subprocess.run(["git", "ls-files", "-z"], check=True, capture_output=True).stdout
    return sorted(p for p in out.decode("utf-8").split("\0") if p)


def rule_target(rules, name):
    for pattern, target in rules:
        if re.search(pattern, name):
            return target, True
    return None, False


def stem(name):
    return name.split(".", 1)[0]


def plan(files):
    """(moves [(old, new)], rewrites {old stem path: new stem path}, stays [(path, kept by a rule)], counts {target: n})."""
    moves = []
    rewrites = {}
    stays = []
    counts = {}
    present = set(files)
    for folder, lib, rules in RULES:
        for base in (lib, "tests/" + lib):
            for path in files:
                if not path.startswith(base + "/"):
                    continue
                rel = path[len(base) + 1:]
                here, name = os.path.split(rel)
                target, matched = rule_target(rules, name)
                if here == folder:
                    if target is None:
                        stays.append((path, matched))
                        continue
                    new = base + "/" + target + "/" + name
                    if new in present:
                        sys.exit(f"relayout: {path} would overwrite {new}")
                    moves.append((path, new))
                elif matched and target is not None and here == target:
                    # Moved by an earlier run: its old path is still rewritten.
                    if base + "/" + folder + "/" + name in present:
                        continue
                else:
                    continue
                rewrites[folder + "/" + stem(name)] = target + "/" + stem(name)
                key = base + "/" + target + "/"
                counts[key] = counts.get(key, 0) + 1
    moves.sort()
    return moves, rewrites, sorted(stays), counts


def rewrite_text(text, pattern, rewrites):
    def repl(m):
        return rewrites.get(m.group(0), m.group(0))
    return pattern.sub(repl, text)


def main(argv):
    dry = "--dry-run" in argv
    if not os.path.isdir(".git") and not os.path.isfile(".git"):
        sys.exit("relayout: run it from the root of a checkout")
    files = tracked_files()
    moves, rewrites, stays, counts = plan(files)

    print("Folders and the files sorted into them (tests included):")
    for key in sorted(counts):
        print(f"  {key:45} {counts[key]}")
    print("Stay where they are (by a rule):")
    for path, matched in stays:
        if matched:
            print("  " + path)
    print("Stay where they are (no rule for them):")
    for path, matched in stays:
        if not matched:
            print("  " + path)

    folders = sorted({f for f, _, _ in RULES}, key=len, reverse=True)
    pattern = re.compile(r"(?<![A-Za-z0-9_])(?:" + "|".join(re.escape(f) for f in folders)
                         + r")/TRV_[A-Za-z0-9_]+(?![A-Za-z0-9_])")

    # Texts to rewrite, read before the moves (their paths after them).
    where = dict(moves)
    edits = []
    for path in files:
        try:
            if os.path.getsize(path) > TEXT_LIMIT:
                continue
            with open(path, "rb") as f:
                raw = f.read()
            text = raw.decode("utf-8")
        except (OSError, UnicodeDecodeError):
            continue
        new_text = rewrite_text(text, pattern, rewrites)
        if new_text != text:
            edits.append((where.get(path, path), new_text))

    print(f"Moves: {len(moves)}; files whose text names a moved path: {len(edits)}")
    if dry:
        for old, new in moves:
            print(f"  git mv {old} {new}")
        for path, _ in edits:
            print(f"  rewrite {path}")
        return 0
    if not moves and not edits:
        print("Nothing to do: the layout is already in place.")
        return 0

    for old, new in moves:
        os.makedirs(os.path.dirname(new), exist_ok=True)
        git("mv", old, new)
    for path, text in edits:
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
    git("add", "-u")
    print("Done: review with `git status` and commit.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
