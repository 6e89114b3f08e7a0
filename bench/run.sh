#!/usr/bin/env bash
# Benchmark of the drive search and the log purge under Wine (not a test).
#
#   bench/run.sh [--runs N] [--small] [--cpu N | --no-pin] [--busy N] [--velmora EXE]
#                [--listers "L1 L2 ..."] [--walks-only] [--purges-only] [--before EXE]
#                [--purge-trees "game many"]
#
# Builds Velmora.exe and the programs under bench/ (preset "bench"),
# generates the trees once (build/bench/trees), maps them as drives of a
# Wine prefix of its own (build/bench/wine) on a virtual display of its own,
# runs every measurement once to warm up and then N times (default 5), and
# prints the medians and the ratios. Stops everything it started.
#
# Drives: X: the tree with the game at no usual place, below the top-level
# folder listed last; Y: the same tree as generated (the game in
# WeGameApps\英雄联盟); T: the same with the game in Program Files
# (x86)\腾讯游戏\英雄联盟; B: X:'s tree beside a folder of 300,000 empty files
# (30,000 with --small); S: the whole tree inside one top-level folder
# listed first, the game two levels below the root (Games\LOL); Z: the game
# deeper than every other folder; N: no game at all; P: a fresh copy of the
# game-like tree for each purge; G: a fresh copy of the same tree as one
# game folder (all of it below WeGameApps\英雄联盟) and L: a fresh game
# folder holding one folder of 50,000 logs (5,000 with --small), for each
# purge through the window. G:'s purge through the window is measured
# against the bare purge walker (bench_walker purge) on two threads and on
# one, each on a fresh copy, first in turn from round to round.
#
# --busy N keeps N processes looping on the CPUs while Velmora's window is
# probed, competing with Wine for them.
#
# --listers "0 1 2 3" also walks Z: (the game deepest) with each number of
# listers beside the walk's own thread, each against the bare parallel
# walker on as many threads in all; --walks-only measures the walks of Z:
# and nothing else. --purges-only measures the purges of G: and L: and
# nothing else, through the window and without.
# --purge-trees "game" purges only G: (through the window and without), not
# L:, whose one folder of logs takes long under Wine.
# --before EXE also purges G: and L: through the window of another build
# (an earlier Velmora.exe), in the same rounds, first or last in turn.
#
# By default Wine (its server and every program) runs on one CPU: on a
# virtual machine a wineserver round trip between two CPUs can cost ten times
# as much as one on the same CPU, and varies from run to run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=5
small=0
cpu=1
velmora_exe=  # another Velmora.exe to measure end to end, default the one built here
before_exe=   # an earlier Velmora.exe whose purges through the window are measured beside
busy=0
listers_sweep=
walks_only=0
purges_only=0
purge_trees="game many"
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --small) small=1; shift ;;
    --cpu) cpu=$2; shift 2 ;;
    --no-pin) cpu=; shift ;;
    --busy) busy=$2; shift 2 ;;
    --velmora) velmora_exe=$(realpath "$2"); shift 2 ;;
    --listers) listers_sweep=$2; shift 2 ;;
    --walks-only) walks_only=1; shift ;;
    --purges-only) purges_only=1; shift ;;
    --before) before_exe=$(realpath "$2"); shift 2 ;;
    --purge-trees) purge_trees=$2; shift 2 ;;
    *) echo "usage: bench/run.sh [--runs N] [--small] [--cpu N | --no-pin] [--busy N] [--velmora EXE] [--listers \"L1 L2 ...\"] [--walks-only] [--purges-only] [--before EXE] [--purge-trees \"game many\"]" >&2; exit 2 ;;
  esac
done

if [ "$small" = 1 ]; then
  size=small; search_dirs=2000; search_files=20000; purge_dirs=300; purge_files=3000; big_files=30000; many_logs=5000
else
  size=full; search_dirs=20000; search_files=200000; purge_dirs=2000; purge_files=30000; big_files=300000; many_logs=50000
fi

build=$root/build/bench
trees=$build/trees/$size
results=$build/results-$size.txt
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
pin=()
[ -n "$cpu" ] && pin=(taskset -c "$cpu")

echo "Building (preset bench)..."
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

# make_tree <folder> <arguments...>: generates a tree once; its figures are
# kept beside it in <folder>.info.
make_tree() {
  local folder=$1
  shift
  if [ ! -f "$folder.info" ] || [ "$(head -n1 "$folder.info")" != "arguments: $*" ]; then
    echo "Generating $folder..."
    rm -rf "$folder" "$folder.info"
    mkdir -p "$folder"
    { echo "arguments: $*"; python3 "$root/bench/make_tree.py" "$folder" "$@"; } >"$folder.info.new"
    mv "$folder.info.new" "$folder.info"
  fi
}
info() { sed -n "s/^$2: //p" "$1.info"; }

# --purges-only needs none of the search's trees.
if [ "$purges_only" != 1 ]; then
  make_tree "$trees/generated" --dirs "$search_dirs" --files "$search_files"
  make_tree "$trees/game-last" --dirs "$search_dirs" --files "$search_files" --game-at last
  make_tree "$trees/tencent" --dirs "$search_dirs" --files "$search_files" --game-at tencent
  make_tree "$trees/behind-big" --dirs "$search_dirs" --files "$search_files" --game-at behind-big
  make_tree "$trees/deepest" --dirs "$search_dirs" --files "$search_files" --game-at deepest
  make_tree "$trees/none" --dirs "$search_dirs" --files "$search_files" --game-at none
  # B: one folder of empty files, which Wine reads whole in its first
  # FindFirstFileExW, beside the game at X:'s install root (the search passes
  # over folder links, so the game is a folder of its own there).
  big_root=$(info "$trees/game-last" 'install root')
  if [ ! -f "$trees/big.info" ] || [ "$(cat "$trees/big.info")" != "files: $big_files, game: $big_root" ]; then
    echo "Generating $trees/big..."
    rm -rf "$trees/big" "$trees/big.info"
    mkdir -p "$trees/big/0大文件夹"
    python3 -c '
import os, sys
for i in range(int(sys.argv[2])):
    os.close(os.open(f"{sys.argv[1]}/entry{i:06d}", os.O_CREAT | os.O_WRONLY, 0o644))
' "$trees/big/0大文件夹" "$big_files"
    game="$trees/big/$(echo "$big_root" | tr '\\' /)/LeagueClient"
    mkdir -p "$game"
    : >"$game/system.yaml"
    echo "files: $big_files, game: $big_root" >"$trees/big.info"
  fi
fi
make_tree "$trees/purge-template" --dirs "$purge_dirs" --files "$purge_files" --seed 7
purge_work=$trees/purge-work
# The same tree as one game folder, and a game folder whose Game\Logs holds
# $many_logs logs beside two files a purge keeps.
make_tree "$trees/purge-game" --dirs "$purge_dirs" --files "$purge_files" --seed 7 --game-at around
game_root=$(info "$trees/purge-game" 'install root')
if [ ! -f "$trees/many-logs.info" ] || [ "$(cat "$trees/many-logs.info")" != "logs: $many_logs" ]; then
  echo "Generating $trees/many-logs..."
  rm -rf "$trees/many-logs" "$trees/many-logs.info"
  python3 -c '
import os, sys
root = os.path.join(sys.argv[1], "WeGameApps", "英雄联盟")
logs = os.path.join(root, "Game", "Logs")
for folder in (os.path.join(root, "LeagueClient"), os.path.join(root, "Game", "Config"), logs):
    os.makedirs(folder)
for name in ("LeagueClient/system.yaml", "Game/Config/game.cfg", "Game/Logs/notes.txt", "Game/Logs/r3d.logx"):
    open(os.path.join(root, name), "w").close()
for i in range(int(sys.argv[2])):
    with open(os.path.join(logs, f"r3dlog{i:06d}.log"), "w") as log:
        log.write("log")
' "$trees/many-logs" "$many_logs"
  echo "logs: $many_logs" >"$trees/many-logs.info"
fi
game_work=$trees/purge-work-game
logs_work=$trees/purge-work-logs

# Wine: a prefix of its own, a display of its own, the locale of the users.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset LANG LANGUAGE LC_CTYPE LC_MESSAGES
export LC_ALL=zh_CN.UTF-8
source "$root/scripts/xvfb.sh"
busy_pids=()
start_busy() {
  local i
  for ((i = 0; i < busy; i++)); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}
cleanup() {
  stop_busy
  "$wineserver" -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix..."
  "$wine" wineboot -i >/dev/null 2>&1 || true
  "$wineserver" -w
fi
ln -sfn "$trees/game-last" "$WINEPREFIX/dosdevices/x:"
ln -sfn "$trees/generated" "$WINEPREFIX/dosdevices/y:"
ln -sfn "$trees/tencent" "$WINEPREFIX/dosdevices/t:"
ln -sfn "$trees/big" "$WINEPREFIX/dosdevices/b:"
ln -sfn "$trees/behind-big" "$WINEPREFIX/dosdevices/s:"
ln -sfn "$trees/deepest" "$WINEPREFIX/dosdevices/z:"
ln -sfn "$trees/none" "$WINEPREFIX/dosdevices/n:"
ln -sfn "$purge_work" "$WINEPREFIX/dosdevices/p:"
ln -sfn "$game_work" "$WINEPREFIX/dosdevices/g:"
ln -sfn "$logs_work" "$WINEPREFIX/dosdevices/l:"
"${pin[@]}" "$wineserver" -p
# The prefix's services start with the first program and keep its output
# open: let them start here, away from the pipes that measure reads, which
# would otherwise never reach their end.
"${pin[@]}" "$wine" cmd /c rem >/dev/null 2>&1
sleep 3  # the services settle

win_path() { "$wine" winepath -w "$1" 2>/dev/null; }
velmora=$(win_path "${velmora_exe:-$build/Velmora.exe}")
before=
[ -n "$before_exe" ] && before=$(win_path "$before_exe")
program() { echo "$build/bench/$1.exe"; }

# measure <name> <program> <arguments...>: runs a program under Wine and
# records each "key value" line it prints as "<sample> <name> key value",
# where a sample is a round or a purge within it. Wine's own remarks go to a
# log.
sample=0
wine_log=$build/wine-$size.log
: >"$wine_log"
measure() {
  local name=$1 output status=0
  shift
  output=$("${pin[@]}" "$wine" "$@" 2>>"$wine_log") || status=$?
  if [ "$status" != 0 ]; then
    # Seen once in some hundred runs: a program ended with no output at all.
    echo "$name ended with status $status; once more" >&2
    status=0
    output=$("${pin[@]}" "$wine" "$@" 2>>"$wine_log") || status=$?
  fi
  if [ "$status" != 0 ]; then
    echo "FAILED: $name (status $status): $output" >&2
    grep -v 'Read access denied' "$wine_log" | tail -n 5 >&2
    return 1
  fi
  while read -r key value; do
    [ -n "$key" ] && echo "$sample $name $key $value" >>"$results"
  done <<<"$output"
}

# fresh_purge_tree [<template> <copy>]: P:'s by default. The copy is
# written out before a purge starts, or the kernel's writeback of tens of
# thousands of new files runs during the purge and is measured with it.
fresh_purge_tree() {
  local template=${1:-$trees/purge-template} copy=${2:-$purge_work}
  rm -rf "$copy"
  cp -a "$template" "$copy"
  sync
}
# check_purge <name> [<copy>]: every purge must delete exactly the *.log
# files and nothing else.
check_purge() {
  local left others copy=${2:-$purge_work}
  left=$(find "$copy" -type f -iname '*.log' | wc -l)
  others=$(find "$copy" -type f | wc -l)
  echo "$sample $1 logs_left $left" >>"$results"
  echo "$sample $1 other_files $others" >>"$results"
}

: >"$results"
{
  echo "tree directories $(info "$trees/game-last" directories)"
  echo "tree files $(info "$trees/game-last" files)"
  echo "tree root_last X:$(info "$trees/game-last" 'install root')"
  echo "tree root_generated Y:$(info "$trees/generated" 'install root')"
  echo "tree root_tencent T:$(info "$trees/tencent" 'install root')"
  echo "tree root_big B:$(info "$trees/game-last" 'install root')"
  echo "tree root_behind_big S:$(info "$trees/behind-big" 'install root')"
  echo "tree root_deepest Z:$(info "$trees/deepest" 'install root')"
  echo "tree big_files $big_files"
  echo "cpu busy $busy"
  echo "purge directories $(info "$trees/purge-template" directories)"
  echo "purge files $(find "$trees/purge-template" -type f | wc -l)"
  echo "purge logs $(find "$trees/purge-template" -type f -iname '*.log' | wc -l)"
  echo "purge game_directories $(find "$trees/purge-game/WeGameApps" -mindepth 1 -type d | wc -l)"
  echo "purge game_files $(find "$trees/purge-game" -type f | wc -l)"
  echo "purge game_logs $(find "$trees/purge-game" -type f -iname '*.log' | wc -l)"
  echo "purge many_files $(find "$trees/many-logs" -type f | wc -l)"
  echo "purge many_logs $(find "$trees/many-logs" -type f -iname '*.log' | wc -l)"
  echo "cpu pinned ${cpu:-no}"
  echo "cpu load_at_start $(cut -d' ' -f1-3 /proc/loadavg)"
} | sed 's/^/0 /' >>"$results"

# Velmora end to end needs its window: without it those rows stay empty.
window=1
if ! "${pin[@]}" "$wine" "$(program bench_window)" "$velmora" idle 100 >/dev/null 2>&1; then
  echo "Velmora.exe shows no drive chooser: the end-to-end rows are left out."
  window=0
fi

# The walks of Z: alone: the one-thread walker, the program's walk with its
# own choice of listers and the bare parallel walker on as many threads,
# then each number of listers asked for; in a different order each round.
program_listers=
measure_walks() {
  local listers threads order
  measure walker_deepest "$(program bench_walker)" find 'Z:\' system.yaml
  measure searchfiles_deepest "$(program bench_search)" walk 'Z:\'
  if [ -z "$program_listers" ]; then
    program_listers=$(sed -n "s/^$sample searchfiles_deepest listers //p" "$results" | tail -n1 | tr -d "\r")
  fi
  measure walker_parallel_deepest "$(program bench_walker)" parallel 'Z:\' system.yaml $((program_listers + 1))
  order=$listers_sweep
  [ $((round % 2)) = 1 ] && order=$(echo "$listers_sweep" | tr ' ' '\n' | tac | tr '\n' ' ')
  for listers in $order; do
    threads=$((listers + 1))
    measure "searchfiles_deepest_l$listers" "$(program bench_search)" walk 'Z:\' "$listers"
    measure "walker_parallel_deepest_t$threads" "$(program bench_walker)" parallel 'Z:\' system.yaml "$threads"
  done
}
echo "0 cpu listers_sweep ${listers_sweep:-none}" >>"$results"
echo "0 cpu walks_only $walks_only" >>"$results"
echo "0 cpu purges_only $purges_only" >>"$results"

# The searches of a round: the walkers, Velmora end to end, dir.
measure_searches() {
  measure walker "$(program bench_walker)" find 'X:\' system.yaml
  measure walker_root "$(program bench_walker)" root 'X:\' system.yaml
  start_busy
  if [ "$window" = 1 ]; then
    measure window_last "$(program bench_window)" "$velmora" X
    # During a whole walk (N:, no game), then the same window idle, probed
    # for as long as that search took.
    measure window_none "$(program bench_window)" "$velmora" N
    measure window_idle "$(program bench_window)" "$velmora" idle \
      "$(sed -n "s/^$sample window_none ms //p" "$results" | tail -n1 | tr -d '\r')"
    measure window_big "$(program bench_window)" "$velmora" B
    # The whole walk beside each number of listers asked for: the program
    # as on a machine with one processor more than that.
    for listers in $listers_sweep; do
      exe=$velmora
      [ "$((listers + 1))" != "$(nproc)" ] && exe=$(win_path "$build/bench/Velmora_p$((listers + 1)).exe")
      measure "window_none_l$listers" "$(program bench_window)" "$exe" N
    done
  fi
  stop_busy
  measure searchfiles "$(program bench_search)" walk 'X:\'
  measure search_drive "$(program bench_search)" drive 'X:\'
  # A person's own folder, a drive without the game, the game deepest.
  measure walker_behind_big "$(program bench_walker)" find 'S:\' system.yaml
  measure walker_deepest "$(program bench_walker)" find 'Z:\' system.yaml
  measure walker_none "$(program bench_walker)" find 'N:\' system.yaml
  if [ "$window" = 1 ]; then
    measure window_behind_big "$(program bench_window)" "$velmora" S
    measure window_deepest "$(program bench_window)" "$velmora" Z
  fi
  measure dir "$(program bench_time)" 'cmd /c dir /s /b X:\system.yaml'
  [ "$window" = 1 ] && measure window_generated "$(program bench_window)" "$velmora" Y
  [ "$window" = 1 ] && measure window_tencent "$(program bench_window)" "$velmora" T
  measure cmd_start "$(program bench_time)" 'cmd /c rem'
}

# The purges of a round. One without the window takes a fraction of a
# second: three of each per round on P:, each of the three first once.
measure_purges() {
  rep=0
  for order in "walker velmora del" "velmora del walker" "del walker velmora"; do
    [ "$purges_only" = 1 ] && break
    sample=$round.$((++rep))
    for purge in $order; do
      fresh_purge_tree
      case $purge in
        walker) measure purge_walker "$(program bench_walker)" delete 'P:\' .log ;;
        velmora) measure purge_velmora "$(program bench_purge)" 'P:\' ;;
        del) measure purge_del "$(program bench_time)" 'cmd /c del /s /q P:\*.log' ;;
      esac
      check_purge "purge_$purge"
    done
  done
  # Each game folder once a round, on a fresh copy: DeleteFilesByPattern
  # alone on its install root, then the purge through the window (and
  # through the earlier build's, first in odd rounds).
  sample=$round
  local tree template copy drive builds build_name exe purges purge
  builds=now
  if [ -n "$before" ]; then
    builds="now before"
    [ $((round % 2)) = 1 ] && builds="before now"
  fi
  for tree in $purge_trees; do
    case $tree in
      game) template=$trees/purge-game copy=$game_work drive=G ;;
      many) template=$trees/many-logs copy=$logs_work drive=L ;;
    esac
    fresh_purge_tree "$template" "$copy"
    measure "purge_velmora_$tree" "$(program bench_purge)" "$drive:$game_root"
    check_purge "purge_velmora_$tree" "$copy"
    [ "$window" = 1 ] || continue
    # On the game folder, the purge through the window against the bare
    # purge walker on two threads and on one, each first in turn.
    purges=window
    [ "$tree" = game ] && purges=$(rotate "$round" window walker2 walker1)
    for purge in $purges; do
      case $purge in
        walker*)
          fresh_purge_tree "$template" "$copy"
          measure "purge_walker_t${purge#walker}_$tree" "$(program bench_walker)" purge "$drive:$game_root" .log "${purge#walker}"
          check_purge "purge_walker_t${purge#walker}_$tree" "$copy"
          continue ;;
      esac
      for build_name in $builds; do
        exe=$velmora
        suffix=
        [ "$build_name" = before ] && exe=$before suffix=_before
        fresh_purge_tree "$template" "$copy"
        measure "window_purge_$tree$suffix" "$(program bench_window)" "$exe" purge "$drive"
        check_purge "window_purge_$tree$suffix" "$copy"
      done
    done
  done
}
# rotate <n> <words...>: the words, starting from word n (modulo their count).
rotate() {
  local n=$1
  shift
  local words=("$@") i
  for ((i = 0; i < ${#words[@]}; i++)); do echo -n "${words[(n + i) % ${#words[@]}]} "; done
}

for round in $(seq 0 "$runs"); do
  if [ "$round" = 0 ]; then echo "Warm-up round"; else echo "Round $round of $runs"; fi
  sample=$round
  [ "$purges_only" = 1 ] || measure_walks
  [ "$walks_only" = 1 ] && continue
  [ "$purges_only" = 1 ] || measure_searches
  measure_purges
done
rm -rf "$purge_work" "$game_work" "$logs_work"

echo "0 cpu load_at_end $(cut -d' ' -f1-3 /proc/loadavg)" >>"$results"
python3 "$root/bench/summarize.py" "$results"
cp "$results" "$build/results-$size-$(date +%Y%m%d-%H%M%S).txt"
