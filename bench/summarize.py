#!/usr/bin/env python3
"""Prints the benchmark table from the lines bench/run.sh records.

Each line: "<sample> <measurement> <key> <value>". A sample is a round
("3") or a purge within a round ("3.2"); round 0 is the warm-up (and holds
the trees' figures) and is left out.

Times are medians (and the best run) over the samples. Ratios are medians of
the ratios within a sample: the measurements of a sample run one right after
the other, so a spell in which other work on the machine slows everything
down weighs on both sides of a ratio instead of on whichever measurement it
happened to hit.
"""
import statistics
import sys
from collections import defaultdict

WALK_LIMIT = 1.02  # the worker's whole walk, and a search that lists everything: x the walker's whole walk
ROOT_LIMIT = 1.05
PARALLEL_LIMIT = 0.6  # the whole walk of Z: with its listers: x the one-thread walker's, unpinned
PARALLEL_AIM = 0.5
BARE_PARALLEL_LIMIT = 1.05  # the same: x the bare parallel walker on as many threads  # game at no usual place: x the walker stopping at that root
USUAL_PLACE_LIMIT = 0.02  # game at a usual place: x the walker's whole walk
PURGE_LIMIT = 1.15
PURGE_BEFORE_LIMIT = 1.05  # a purge through the window: x the same through the earlier build's (--before)
PURGE_BARE_LIMIT = 1.05  # the game folder's purge through the window: x the bare purge walker on two threads
ANSWER_LIMIT_MS = 50.0
P99_LIMIT_MS = 16.0  # one frame
# The one-drive search's own: during the whole walk of X:, the 99th percentile
# on an otherwise idle machine and beside busy loops; the longest answer
# while B:'s folder of 300,000 entries is listed.
WALK_P99_LIMIT_MS = 2.0
WALK_P99_BUSY_LIMIT_MS = 10.0
BIG_LONGEST_LIMIT_MS = 8.0
META = ("tree", "purge", "cpu")


def load(path):
    samples = defaultdict(dict)  # (name, key) -> {sample: value}
    meta = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.rstrip("\n").split(" ", 3)
            if len(parts) < 4:
                continue
            sample, name, key, value = parts
            if name in META:
                meta[(name, key)] = value
            elif sample.split(".")[0] != "0":
                samples[(name, key)][sample] = value
    return samples, meta


class Results:
    def __init__(self, path):
        self.samples, self.meta = load(path)

    def texts(self, name, key):
        return list(self.samples.get((name, key), {}).values())

    def numbers(self, name, key="ms"):
        return [float(v) for v in self.texts(name, key)]

    def median(self, name, key="ms"):
        found = self.numbers(name, key)
        return statistics.median(found) if found else None

    def best(self, name, key="ms"):
        found = self.numbers(name, key)
        return min(found) if found else None

    def ratios(self, name, base):
        """name's time / base's time in each sample holding both."""
        mine = self.samples.get((name, "ms"), {})
        theirs = self.samples.get((base, "ms"), {})
        return [float(mine[s]) / float(theirs[s]) for s in mine if s in theirs and float(theirs[s]) > 0]

    def ratio(self, name, base):
        """Median over the samples holding both of name's time / base's time."""
        found = self.ratios(name, base)
        return statistics.median(found) if found else None

    def count(self, group, key):
        return int(self.meta[(group, key)])


def seconds(ms):
    return "-" if ms is None else f"{ms / 1000:.3f} s"


def times(ratio):
    return "-" if ratio is None else f"{ratio:.2f}"


def verdict(ok):
    return "met" if ok else "MISSED"


def print_table(results, title, columns, rows):
    """rows: (label, measurement); columns: (heading, base measurement)."""
    print(title)
    print(f"  {'':52}{'median':>10}{'best':>10}" + "".join(f"{heading:>13}" for heading, _ in columns))
    for label, name in rows:
        cells = "".join(f"{times(results.ratio(name, base)):>13}" for _, base in columns)
        print(f"  {label:52}{seconds(results.median(name)):>10}{seconds(results.best(name)):>10}{cells}")


def print_walks(r):
    """The whole walk of Z: (the game deepest) on several threads."""
    if not r.numbers("walker_deepest"):
        return
    listers = r.median("searchfiles_deepest", "listers")
    ahead = r.median("searchfiles_deepest", "ahead")
    print(f"Whole walk of Z: (game deepest), {len(r.numbers('walker_deepest'))} runs; "
          f"the program chose {listers:.0f} listers beside the walk's thread, {ahead:.0f} folders ahead")
    print(f"  {'':58}{'median':>10}{'best':>10}{'x walker':>10}{'x bare':>8}{'peak heap':>11}{'private':>10}")
    rows = [("one-thread walker, depth first (the walker)", "walker_deepest", None),
            (f"bare parallel walker, {listers + 1:.0f} threads", "walker_parallel_deepest", None),
            (f"Velmora's walk, {listers:.0f} listers (the program's choice)", "searchfiles_deepest",
             "walker_parallel_deepest")]
    sweep = r.meta.get(("cpu", "listers_sweep"), "none")
    for n in ([] if sweep == "none" else sweep.split()):
        rows.append((f"Velmora's walk, {n} listers", f"searchfiles_deepest_l{n}", f"walker_parallel_deepest_t{int(n) + 1}"))
        rows.append((f"bare parallel walker, {int(n) + 1} threads", f"walker_parallel_deepest_t{int(n) + 1}", None))
    for label, name, bare in rows:
        heap = r.median(name, "peak_heap_bytes")
        private = r.median(name, "peak_private_bytes")
        print(f"  {label:58}{seconds(r.median(name)):>10}{seconds(r.best(name)):>10}"
              f"{times(r.ratio(name, 'walker_deepest')):>10}{times(r.ratio(name, bare) if bare else None):>8}"
              f"{'' if heap is None else f'{heap / 1024:,.0f} KB':>11}"
              f"{'' if private is None else f'{private / 1048576:,.1f} MB':>10}")
    walk, bare = r.ratio("searchfiles_deepest", "walker_deepest"), r.ratio("searchfiles_deepest", "walker_parallel_deepest")
    if walk is not None:
        pinned = r.meta.get(("cpu", "pinned"), "no") != "no"
        print(f"  whole walk within {PARALLEL_LIMIT}x of the one-thread walker (aim {PARALLEL_AIM}x): {walk:.2f}x  "
              + ("(pinned: reported, not judged)" if pinned else verdict(walk <= PARALLEL_LIMIT)))
        print(f"  within {BARE_PARALLEL_LIMIT}x of the bare parallel walker: {bare:.2f}x  {verdict(bare <= BARE_PARALLEL_LIMIT)}")
    if set(r.texts("walker_deepest", "matches")) != set(r.texts("searchfiles_deepest", "matches")):
        print("  FAILED: the walk and the walker found different numbers of files")
    print()


def print_searches(r):
    """The search tables; returns the rows of the window's answers."""
    print_table(
        r,
        f"Drive search: {r.count('tree', 'directories'):,} directories, {r.count('tree', 'files'):,} files",
        [("x walker", "walker"), ("x to root", "walker_root"), ("x dir /s /b", "dir")],
        [
            ("minimal walker (the limit), whole tree", "walker"),
            ("minimal walker stopping at the root (no usual place)", "walker_root"),
            ("Velmora's walk on its worker, no window, whole tree", "searchfiles"),
            ("Velmora's drive search on its worker, no window", "search_drive"),
            ("Velmora end to end, game at no usual place, last", "window_last"),
            ("Velmora end to end, game in WeGameApps\\英雄联盟", "window_generated"),
            ("Velmora end to end, game in ...\\腾讯游戏\\英雄联盟", "window_tencent"),
            ("cmd /c dir /s /b X:\\system.yaml", "dir"),
            ("cmd /c rem (cmd's start-up, included above)", "cmd_start"),
        ],
    )
    print()
    print("Window's answers to WM_NULL every 10 ms (medians of the runs' 99th percentiles and longest answers)")
    answer_rows = (("window_none", "during the search of N: (whole walk, no game)"),
                   ("window_big", f"during the search of B: (a folder of {r.meta.get(('tree', 'big_files'), '?')} entries)"),
                   ("window_idle", "idle, as long as the search of N:"),
                   ("window_last", "during the search of X: (root at level 4)"))
    sweep = r.meta.get(("cpu", "listers_sweep"), "none")
    answer_rows = answer_rows + tuple((f"window_none_l{n}", f"during the search of N:, {n} listers")
                                      for n in ([] if sweep == "none" else sweep.split()))
    for name, label in answer_rows:
        p99, longest = r.numbers(name, "p99_answer_ms"), r.numbers(name, "longest_answer_ms")
        if p99:
            print(f"  {label:58} p99 {statistics.median(p99):6.1f} ms  longest {statistics.median(longest):6.1f} ms"
                  f"  worst {max(longest):6.1f} ms  ({sum(r.numbers(name, 'probes')):.0f} answers)")
    if r.median("searchfiles", "listings") is not None:
        entries = r.count("tree", "directories") + r.count("tree", "files")
        print(f"  Worker's walk: {r.median('searchfiles', 'listings'):,.0f} listings, "
              f"{r.median('searchfiles', 'waits'):,.0f} waits of the window's thread, "
              f"{r.median('searchfiles', 'allocations') / entries:.2f} allocations per entry")
        print(f"  Processor time in user mode (Wine's own included): walker {r.median('walker', 'user_cpu_ms'):.0f} ms, "
              f"worker's walk {r.median('searchfiles', 'user_cpu_ms'):.0f} ms; the rest is waiting for Wine's server")
    print()

    print("Level by level (through the window; x the walker's whole walk of the same drive)")
    for label, name, base in (
            ("S: game in Games\\LOL behind a folder of the whole tree", "window_behind_big", "walker_behind_big"),
            ("Z: game deeper than every other folder", "window_deepest", "walker_deepest"),
            ("N: no game", "window_none", "walker_none")):
        print(f"  {label:58}{seconds(r.median(name)):>10}  walker {seconds(r.median(base)):>10}"
              f"  {times(r.ratio(name, base)):>6}x")
    print()

    return answer_rows


def spread(values, unit, scale=1.0, digits=3):
    """Median (lowest–highest) of the runs."""
    if not values:
        return "-"
    f = lambda v: f"{v * scale:.{digits}f}"
    return f"{f(statistics.median(values))} {unit} ({f(min(values))}–{f(max(values))})"


def print_window_purges(r):
    """The log purge through the window, beside DeleteFilesByPattern alone on the same copy."""
    trees = (("game", f"game folder: {r.meta.get(('purge', 'game_directories'), '?')} folders, "
                      f"{r.meta.get(('purge', 'game_files'), '?')} files, {r.meta.get(('purge', 'game_logs'), '?')} *.log"),
             ("many", f"game folder with one folder of {r.meta.get(('purge', 'many_logs'), '?')} *.log"))
    if not any(r.numbers(f"window_purge_{tree}") for tree, _ in trees):
        return
    print("Log purge through the window: from the click on 按钮1 to the final text in 标签4; "
          "median (lowest–highest) of the runs")
    for tree, label in trees:
        window = f"window_purge_{tree}"
        if not r.numbers(window):
            continue
        shown = r.numbers(window, "progress_shown")
        print(f"  {label}, {len(r.numbers(window))} runs")
        print(f"    through the window          {spread(r.numbers(window), 's', 0.001)}")
        print(f"    DeleteFilesByPattern alone  {spread(r.numbers(f'purge_velmora_{tree}'), 's', 0.001)}"
              f"   window x alone (within rounds): {times(r.ratio(window, f'purge_velmora_{tree}'))}")
        print(f"    window's answers: p99 {spread(r.numbers(window, 'p99_answer_ms'), 'ms', digits=1)}, "
              f"longest {spread(r.numbers(window, 'longest_answer_ms'), 'ms', digits=1)}, "
              f"{sum(r.numbers(window, 'probes')):.0f} answers; progress text seen in {sum(shown):.0f} of {len(shown)} runs")
        for threads in (2, 1):
            walker = f"purge_walker_t{threads}_{tree}"
            if r.numbers(walker):
                print(f"    bare purge walker, {threads} thread{'s' if threads > 1 else ''}  "
                      f"{spread(r.numbers(walker), 's', 0.001)}   window x it (within rounds): "
                      f"{spread(r.ratios(window, walker), 'x', digits=2)}")
        before = f"{window}_before"
        if r.numbers(before):
            ratio = r.ratio(window, before)
            print(f"    the earlier build (--before) {spread(r.numbers(before), 's', 0.001)}; "
                  f"answers: p99 {spread(r.numbers(before, 'p99_answer_ms'), 'ms', digits=1)}, "
                  f"longest {spread(r.numbers(before, 'longest_answer_ms'), 'ms', digits=1)}")
            print(f"    this build x the earlier one (within rounds): {times(ratio)}, "
                  f"within {PURGE_BEFORE_LIMIT}x: {verdict(ratio is not None and ratio <= PURGE_BEFORE_LIMIT)}")
    print()


def main():
    results = Results(sys.argv[1])
    r = results
    pinned = r.meta.get(("cpu", "pinned"), "no")
    print()
    busy = r.meta.get(("cpu", "busy"), "0")
    print(f"{len(r.numbers('walker') or r.numbers('walker_deepest') or r.numbers('purge_velmora_game'))} runs under Wine after a warm-up"
          + (f", Wine pinned to CPU {pinned}" if pinned != "no" else ", Wine on every CPU")
          + (f", {busy} busy-looping processes while the window is probed" if busy != "0" else ""))
    if ("cpu", "load_at_start") in r.meta:
        print(f"Load average (1, 5, 15 min) at the start: {r.meta[('cpu', 'load_at_start')]}, "
              f"at the end: {r.meta.get(('cpu', 'load_at_end'), '?')}")
    print()

    print_walks(r)
    if r.meta.get(("cpu", "walks_only")) == "1":
        return 0
    answer_rows = print_searches(r) if r.numbers("walker") else ()

    if r.numbers("purge_walker"):
        print_table(
            r,
            f"Log purge: {r.count('purge', 'directories'):,} directories, {r.count('purge', 'files'):,} files, "
            f"{r.count('purge', 'logs'):,} *.log; {len(r.numbers('purge_walker'))} runs, each on a fresh copy",
            [("x walker", "purge_walker"), ("x del /s /q", "purge_del")],
            [
                ("minimal walker that deletes (the limit)", "purge_walker"),
                ("Velmora DeleteFilesByPattern", "purge_velmora"),
                ("cmd /c del /s /q P:\\*.log", "purge_del"),
            ],
        )
    print()
    print_window_purges(r)

    # Every run must have found and deleted the right things.
    problems = []
    for name, key in (("window_last", "root_last"), ("window_generated", "root_generated"),
                      ("window_tencent", "root_tencent"), ("window_big", "root_big"),
                      ("search_drive", "root_last"), ("window_behind_big", "root_behind_big"),
                      ("window_deepest", "root_deepest")):
        expected = r.meta.get(("tree", key))
        if expected is None:
            continue
        problems += [f"{name}: root shown {shown!r}, expected {expected!r}"
                     for shown in r.texts(name, "root") if shown != expected]
    if set(r.texts("walker", "matches")) != set(r.texts("searchfiles", "matches")):
        problems.append("the worker's walk and the walker found different numbers of files")
    kept = r.count("purge", "files") - r.count("purge", "logs")
    for name in ("purge_walker", "purge_velmora", "purge_del"):
        if any(v != "0" for v in r.texts(name, "logs_left")):
            problems.append(f"{name}: *.log files left")
        if any(int(v) != kept for v in r.texts(name, "other_files")):
            problems.append(f"{name}: deleted files other than *.log")
    for tree in ("game", "many"):
        if ("purge", f"{tree}_files") not in r.meta:
            continue
        kept = r.count("purge", f"{tree}_files") - r.count("purge", f"{tree}_logs")
        for name in (f"purge_velmora_{tree}", f"window_purge_{tree}", f"window_purge_{tree}_before",
                     f"purge_walker_t2_{tree}", f"purge_walker_t1_{tree}"):
            if any(v != "0" for v in r.texts(name, "logs_left")):
                problems.append(f"{name}: *.log files left")
            if any(int(v) != kept for v in r.texts(name, "other_files")):
                problems.append(f"{name}: deleted files other than *.log")

    print()
    print("Targets")
    to_root = r.ratio("window_last", "walker_root")
    if to_root is not None:
        print(f"  root at no usual place within {ROOT_LIMIT}x of the walker stopping there: {to_root:.2f}x  "
              f"{verdict(to_root <= ROOT_LIMIT)}")
    walk = r.ratio("searchfiles", "walker")
    if walk is not None:
        print(f"  worker's whole walk within {WALK_LIMIT}x of the walker: {walk:.2f}x  {verdict(walk <= WALK_LIMIT)}")
    behind = r.ratio("window_behind_big", "walker_behind_big")
    if behind is not None:
        print(f"  root in Games\\LOL behind a big folder within {USUAL_PLACE_LIMIT:.0%} of the walker's whole walk: "
              f"{behind:.1%} ({r.median('window_behind_big'):.0f} ms)  {verdict(behind <= USUAL_PLACE_LIMIT)}")
    for name, base, label in (("window_deepest", "walker_deepest", "game deepest"),
                              ("window_none", "walker_none", "no game")):
        ratio = r.ratio(name, base)
        if ratio is not None:
            print(f"  {label}: within {WALK_LIMIT}x of the walker's whole walk: {ratio:.2f}x  "
                  f"{verdict(ratio <= WALK_LIMIT)}")
    for name, label in (("window_generated", "WeGameApps\\英雄联盟"), ("window_tencent", "...\\腾讯游戏\\英雄联盟")):
        ratio = r.ratio(name, "walker")
        if ratio is not None:
            print(f"  root in {label} within {USUAL_PLACE_LIMIT:.0%} of the walker's whole walk: {ratio:.1%} "
                  f"({r.median(name):.0f} ms)  {verdict(ratio <= USUAL_PLACE_LIMIT)}")
    idle_longest = r.numbers("window_idle", "longest_answer_ms")
    for name, label in answer_rows[:2]:
        p99, longest = r.numbers(name, "p99_answer_ms"), r.numbers(name, "longest_answer_ms")
        if p99:
            typical = statistics.median(p99)
            print(f"  answers {label}: p99 {typical:.1f} ms within {P99_LIMIT_MS:.0f} ms  {verdict(typical <= P99_LIMIT_MS)}")
            if idle_longest:
                mine, idle = statistics.median(longest), statistics.median(idle_longest)
                print(f"    longest {mine:.1f} ms, idle window's {idle:.1f} ms  {verdict(mine <= idle)}")
            if name == "window_none":
                limit = WALK_P99_LIMIT_MS if busy == "0" else WALK_P99_BUSY_LIMIT_MS
                print(f"    p99 {typical:.1f} ms within {limit:.0f} ms  {verdict(typical <= limit)}")
            elif name == "window_big":
                mine = statistics.median(longest)
                print(f"    longest {mine:.1f} ms within {BIG_LONGEST_LIMIT_MS:.0f} ms  "
                      f"{verdict(mine <= BIG_LONGEST_LIMIT_MS)}")
    purge, purge_del = r.ratio("purge_velmora", "purge_walker"), r.ratio("purge_velmora", "purge_del")
    if purge is not None and purge_del is not None:
        print(f"  purge within {PURGE_LIMIT}x of the walker: {purge:.2f}x  {verdict(purge <= PURGE_LIMIT)}")
        print(f"  purge faster than del /s /q: {purge_del:.2f}x  {verdict(purge_del < 1)}")
    bare = r.ratio("window_purge_game", "purge_walker_t2_game")
    if bare is not None:
        print(f"  game folder's purge through the window within {PURGE_BARE_LIMIT}x of the bare purge walker on two "
              f"threads: {bare:.2f}x  {verdict(bare <= PURGE_BARE_LIMIT)}")
    print("Checks: " + ("every run found the right root and files, and deleted exactly the *.log files"
                        if not problems else "FAILED"))
    for problem in problems:
        print("  " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
