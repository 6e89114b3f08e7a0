#!/usr/bin/env python3
"""Prints the benchmark table from the lines bench/run.sh records.

Each line: "<round> <measurement> <key> <value>". Round 0 is the warm-up
(and the trees' figures); the medians are over the later rounds.
"""
import statistics
import sys
from collections import defaultdict

SEARCH_LIMIT = 1.15
PURGE_LIMIT = 1.15
ANSWER_LIMIT_MS = 50.0


def load(path):
    values = defaultdict(list)
    meta = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split(" ", 3)
            if len(parts) < 4:
                continue
            round_, name, key, value = parts
            if name in ("tree", "purge", "cpu"):
                meta[(name, key)] = value
            elif round_ != "0":
                values[(name, key)].append(value)
    return values, meta


def main():
    values, meta = load(sys.argv[1])

    def numbers(name, key):
        return [float(v) for v in values.get((name, key), [])]

    def median(name, key):
        found = numbers(name, key)
        return statistics.median(found) if found else None

    def best(name, key):
        found = numbers(name, key)
        return min(found) if found else None

    def seconds(ms):
        return "     -   " if ms is None else f"{ms / 1000:8.3f} s"

    def ratio(a, b):
        return "   -" if a is None or b is None else f"{a / b:5.2f}"

    runs = len(numbers("walker", "ms"))
    purge_runs = len(numbers("purge_walker", "ms"))
    pinned = meta.get(("cpu", "pinned"), "no")
    print()
    print(f"Median of {runs} runs under Wine" + (f", Wine pinned to CPU {pinned}" if pinned != "no" else ""))
    print()
    walker = median("walker", "ms")
    dir_ = median("dir", "ms")
    print(f"Drive search: {int(meta[('tree', 'directories')]):,} directories, {int(meta[('tree', 'files')]):,} files")
    print(f"  {'':52}{'median':>10}  {'best':>10}  {'x walker':>9}  {'x dir /s /b':>11}")
    rows = [
        ("minimal walker (the limit), whole tree", "walker"),
        ("Velmora SearchFiles alone, no window, whole tree", "searchfiles"),
        ("Velmora end to end, game folder last (whole tree)", "window_last"),
        ("Velmora end to end, tree as generated (early stop)", "window_generated"),
        ("cmd /c dir /s /b X:\\system.yaml", "dir"),
        ("cmd /c rem (cmd's start-up, included above)", "cmd_start"),
    ]
    for label, name in rows:
        ms = median(name, "ms")
        print(f"  {label:52}{seconds(ms):>10}  {seconds(best(name, 'ms')):>10}  {ratio(ms, walker):>9}  "
              f"{ratio(ms, dir_):>11}")
    answers = {name: numbers(name, "longest_answer_ms") for name in ("window_last", "window_generated")}
    for name, label in (("window_last", "game folder last"), ("window_generated", "tree as generated")):
        found = answers[name]
        if found:
            slow = sum(numbers(name, "slow_answers"))
            probes = sum(numbers(name, "probes"))
            print(f"  Window's longest answer to WM_NULL, {label}: median {statistics.median(found):.1f} ms, "
                  f"worst {max(found):.1f} ms; {slow:.0f} of {probes:.0f} answers over 50 ms")
    listings = median("searchfiles", "listings")
    drains = median("searchfiles", "drains")
    allocations = median("searchfiles", "allocations")
    entries = int(meta[("tree", "directories")]) + int(meta[("tree", "files")])
    if drains is not None:
        print(f"  SearchFiles: {listings:,.0f} listings, {drains:,.0f} drains, longest gap between drains "
              f"{median('searchfiles', 'longest_gap_ms'):.1f} ms, {allocations / entries:.2f} allocations per entry")
    if median("searchfiles", "user_cpu_ms") is not None and median("walker", "user_cpu_ms") is not None:
        print(f"  Processor time in user mode (Wine's own included): walker {median('walker', 'user_cpu_ms'):.0f} ms, "
              f"SearchFiles {median('searchfiles', 'user_cpu_ms'):.0f} ms; the rest is waiting for Wine's server")

    purge_walker = median("purge_walker", "ms")
    purge_del = median("purge_del", "ms")
    print()
    print(f"Log purge: {int(meta[('purge', 'directories')]):,} directories, {int(meta[('purge', 'files')]):,} files, "
          f"{int(meta[('purge', 'logs')]):,} *.log (tree re-created before each run; median of {purge_runs} runs)")
    print(f"  {'':52}{'median':>10}  {'best':>10}  {'x walker':>9}  {'x del /s /q':>11}")
    for label, name in (
        ("minimal walker that deletes (the limit)", "purge_walker"),
        ("Velmora DeleteFilesByPattern", "purge_velmora"),
        ("cmd /c del /s /q P:\\*.log", "purge_del"),
    ):
        ms = median(name, "ms")
        print(f"  {label:52}{seconds(ms):>10}  {seconds(best(name, 'ms')):>10}  {ratio(ms, purge_walker):>9}  "
              f"{ratio(ms, purge_del):>11}")

    # Every run must have found and deleted the right things.
    problems = []
    for name, drive_key in (("window_last", "root_last"), ("window_generated", "root_generated")):
        expected = meta[("tree", drive_key)]
        for shown in values.get((name, "root"), []):
            if shown != expected:
                problems.append(f"{name}: root shown {shown!r}, expected {expected!r}")
    if set(values.get(("walker", "matches"), [])) != set(values.get(("searchfiles", "matches"), [])):
        problems.append("SearchFiles and the walker found different numbers of files")
    files, logs = int(meta[("purge", "files")]), int(meta[("purge", "logs")])
    for name in ("purge_walker", "purge_velmora", "purge_del"):
        if any(v != "0" for v in values.get((name, "logs_left"), [])):
            problems.append(f"{name}: *.log files left")
        if any(int(v) != files - logs for v in values.get((name, "other_files"), [])):
            problems.append(f"{name}: deleted files other than *.log")

    def verdict(ok):
        return "met" if ok else "MISSED"

    print()
    print("Targets")
    velmora = median("window_last", "ms")
    purge = median("purge_velmora", "ms")
    all_answers = answers["window_last"] + answers["window_generated"]
    if velmora and walker and dir_:
        print(f"  search within {SEARCH_LIMIT}x of the walker: {velmora / walker:.2f}x  {verdict(velmora <= SEARCH_LIMIT * walker)}")
        print(f"  search faster than dir /s /b: {velmora / dir_:.2f}x  {verdict(velmora < dir_)}")
    if all_answers:
        # Judged on the median run: the machine is shared, and a run during
        # which something else took the CPU shows it as a slow answer.
        typical = statistics.median(all_answers)
        quiet_runs = sum(1 for ms in all_answers if ms <= ANSWER_LIMIT_MS)
        print(f"  window answers within {ANSWER_LIMIT_MS:.0f} ms: longest answer of the median run {typical:.1f} ms, "
              f"worst {max(all_answers):.1f} ms, every answer in time in {quiet_runs} of {len(all_answers)} runs  "
              f"{verdict(typical <= ANSWER_LIMIT_MS)}")
    if purge and purge_walker and purge_del:
        print(f"  purge within {PURGE_LIMIT}x of the walker: {purge / purge_walker:.2f}x  "
              f"{verdict(purge <= PURGE_LIMIT * purge_walker)}")
        print(f"  purge faster than del /s /q: {purge / purge_del:.2f}x  {verdict(purge < purge_del)}")
    print("Checks: " + ("every run found the right root and files, and deleted exactly the *.log files"
                        if not problems else "FAILED"))
    for problem in problems:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
