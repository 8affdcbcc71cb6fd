#!/usr/bin/env python3
"""Seeds small faults into the sources one at a time and reports which the test suite catches.

    python3 scripts/seed_faults.py [--build build] [--area pages-system] [--only ID ...] [--full] [--first-failure]
                                   [--targets] [--jobs N]
    python3 scripts/seed_faults.py --check [--area ...] [--only ID ...]

The faults are tables in scripts/seeded_faults/<area>.json, each a list of objects:

    {"id": "lan-dns2-from-dns1",            a short unique name
     "shape": "twin",                       twin | limit | two-way | skipped-check | lost-error
     "file": "src/pages/system/CSettingLanDlg.cpp",
     "find": "exact text, found exactly once in the file",
     "replace": "the text with the fault in it",
     "tests": "ctest -R regex (optional; the whole suite runs with --full or when absent)",
     "note": "what a user would suffer"}

A fault is caught when the build succeeds and at least one test fails; a fault that does not
build is reported as such (fix its entry: a seeded fault must compile). The source is restored
after each fault, also on Ctrl-C, and the build is brought back to the clean tree at the end.

--check builds nothing: it names every entry whose file is missing or whose find text does not
occur exactly once there (such an entry seeds nothing) and ends with exit code 1 when there is one.

--targets builds only the test executables that run the entry's tests (and what they link), not
the whole tree, and runs only those tests; an entry without tests, or with --full, builds all.
"""
import argparse
import collections
import glob
import json
import os
import re
import signal
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CTEST_LOG = "seed-faults-ctest.log"


def load_faults(areas):
    faults = []
    for path in sorted(glob.glob(os.path.join(ROOT, "scripts", "seeded_faults", "*.json"))):
        area = os.path.splitext(os.path.basename(path))[0]
        if areas and area not in areas:
            continue
        with open(path, encoding="utf-8") as f:
            for fault in json.load(f):
                fault["area"] = area
                faults.append(fault)
    ids = collections.Counter(f["id"] for f in faults)
    repeated = [i for i, n in ids.items() if n > 1]
    if repeated:
        sys.exit("fault ids used twice: " + ", ".join(repeated))
    # ctest's -R is a CMake regular expression: \w, \d and \s are plain letters there, and a
    # table naming its tests that way would leave them out without a word.
    unknown_classes = [f["id"] for f in faults if re.search(r"\\[wdsWDSb]", f.get("tests", ""))]
    if unknown_classes:
        sys.exit("tests regex uses \\w, \\d, \\s or \\b, which ctest does not know: " + ", ".join(unknown_classes))
    return faults


def stale(fault):
    """Why the entry seeds nothing in today's code; None when its find text is there exactly once."""
    path = os.path.join(ROOT, fault["file"])
    if not os.path.isfile(path):
        return "no file " + fault["file"]
    with open(path, encoding="utf-8") as f:
        found = f.read().count(fault["find"])
    return None if found == 1 else "find text occurs %d times" % found


def run(cmd, **kw):
    # Compiler cache entries keyed on paths relative to the checkout, as scripts/build.sh keys them.
    env = dict(kw.pop("env", os.environ), CCACHE_BASEDIR=ROOT, CCACHE_NOHASHDIR="true")
    return subprocess.run(cmd, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, **kw)


def build(build_dir, jobs, targets=None):
    """Builds the targets given (what they need included), else everything."""
    cmd = ["cmake", "--build", build_dir, "-j", str(jobs)]
    if targets:
        cmd += ["--target"] + sorted(targets)
    return run(cmd).returncode == 0


def test_targets(build_dir, tests):
    """The executables (as build targets) that run the tests the ctest regex selects; None when a
    selected test is no executable of the build tree, so that only a whole build is sure to do."""
    result = run(["ctest", "--test-dir", build_dir, "-N", "--show-only=json-v1", "-R", tests])
    if result.returncode != 0:
        return None
    out = os.path.realpath(build_dir)
    targets = set()
    for test in json.loads(result.stdout.decode()).get("tests", []):
        command = test.get("command") or [""]
        program = os.path.realpath(command[0])
        if not program.startswith(out + os.sep):
            return None
        targets.add(os.path.basename(program))
    return targets


def failed_tests(build_dir, jobs, tests, first_failure):
    """The names of the tests that failed; empty when all passed; None when ctest failed without a
    failing test (tests not run, none found): that catches nothing, and its output is kept."""
    cmd = ["ctest", "--test-dir", build_dir, "-j", str(jobs), "--timeout", "300", "--output-on-failure"]
    if tests:
        cmd += ["-R", tests]
    if first_failure:
        cmd += ["--stop-on-failure"]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = run(cmd, env=env)
    if result.returncode == 0:
        return []
    # The summary lists each test with its status last: Failed, Timeout, a signal's name ... or Not
    # Run, which is no failure of the test. A typed test's name holds blanks and parentheses.
    summary = result.stdout.partition(b"The following tests FAILED:")[2]
    failed = [name.decode() for name, status in re.findall(rb"^\s*\d+ - (.+) \(([^()]*)\)\s*$", summary, re.M)
              if status != b"Not Run"]
    if failed:
        return failed
    with open(os.path.join(build_dir, CTEST_LOG), "wb") as log:
        log.write(result.stdout)
    return None


def targets_of(fault, args):
    """The targets a fault's run builds: its tests' executables with --targets, else everything."""
    tests = None if args.full else fault.get("tests")
    if not args.targets or not tests:
        return None
    return test_targets(args.build, tests) or None


def try_fault(fault, args, targets):
    path = os.path.join(ROOT, fault["file"])
    why = stale(fault)
    if why:
        return why
    with open(path, encoding="utf-8") as f:
        original = f.read()
    try:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original.replace(fault["find"], fault["replace"]))
        if not build(args.build, args.jobs, targets):
            return "does not build"
        tests = None if args.full else fault.get("tests")
        failed = failed_tests(args.build, args.jobs, tests, args.first_failure)
        if failed is None:
            return "ctest failed without a failing test (see %s)" % os.path.join(args.build, CTEST_LOG)
        return "caught by " + " ".join(failed[:4]) if failed else "MISSED"
    finally:
        with open(path, "w", encoding="utf-8") as f:
            f.write(original)


def check(faults):
    bad = [(fault, stale(fault)) for fault in faults]
    bad = [(fault, why) for fault, why in bad if why]
    for fault, why in bad:
        print("%-16s %-40s %s: %s" % (fault["area"], fault["id"], fault["file"], why))
    print("%d of %d entries seed nothing" % (len(bad), len(faults)))
    return 1 if bad else 0


def stop(signum, frame):
    raise KeyboardInterrupt


def main():
    # A run started in the background has SIGINT ignored; Ctrl-C, kill -INT and kill -TERM all
    # stop it the same way, the source restored.
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--area", action="append", help="only the faults of this table (repeatable)")
    parser.add_argument("--only", nargs="*", help="only these fault ids")
    parser.add_argument("--full", action="store_true", help="run the whole suite for every fault")
    parser.add_argument("--first-failure", action="store_true",
                        help="stop a fault's run at its first failing test (the verdict is the same, sooner)")
    parser.add_argument("--targets", action="store_true",
                        help="build and run only the test executables of each fault's tests")
    parser.add_argument("--check", action="store_true",
                        help="build nothing: name the entries whose find text is not in their file exactly once")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()

    faults = load_faults(args.area)
    if args.only:
        unknown = set(args.only) - {f["id"] for f in faults}
        if unknown:
            sys.exit("no such fault: " + ", ".join(sorted(unknown)))
        faults = [f for f in faults if f["id"] in args.only]
    if args.check:
        return check(faults)

    # Each fault's targets, looked up on the clean tree; None stands for the whole build.
    plans = [(fault, targets_of(fault, args)) for fault in faults]
    everything = any(targets is None for _, targets in plans)
    built = None if everything else set().union(*(targets for _, targets in plans))
    if not build(args.build, args.jobs, built):
        sys.exit("the clean tree does not build")

    results = collections.defaultdict(collections.Counter)
    try:
        for fault, targets in plans:
            outcome = try_fault(fault, args, targets)
            results[fault["area"]]["caught" if outcome.startswith("caught") else outcome] += 1
            print("%-8s %-16s %-40s %s" % (fault["shape"], fault["area"], fault["id"], outcome), flush=True)
    finally:
        build(args.build, args.jobs, built)

    print()
    total = collections.Counter()
    for area in sorted(results):
        counts = results[area]
        total.update(counts)
        seeded = sum(counts.values())
        print("%-16s caught %d of %d%s" % (area, counts["caught"], seeded,
                                          "" if counts["caught"] == seeded else "  " + dict(counts).__repr__()))
    seeded = sum(total.values())
    print("%-16s caught %d of %d" % ("all", total["caught"], seeded))
    return 0 if total["caught"] == seeded else 1


if __name__ == "__main__":
    sys.exit(main())
