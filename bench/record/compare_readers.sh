#!/usr/bin/env bash
# Opens the same generated records with editor-cli info and with three other
# SGF readers, whole process, and prints the median times and how many times
# faster editor-cli is: GNU Go 3.8 (loadsgf over GTP, then quit), and the npm
# packages @sabaki/sgf 3.4.7 and smartgame 0.1.5 under Node. The readers run
# in turns, round after round, so that all of them meet the same drift of a
# shared machine. This is a benchmark, not a test; the figures only compare
# within one run, so the machine's core count and load are printed beside
# them.
#
#   bench/record/compare_readers.sh [--runs N] [--build DIR] [--no-large]
#
# The first run installs what is missing (gnugo, node, npm; the npm
# packages into DIR/npm), builds editor-cli and sgf-gen in DIR (default
# build/release) and generates the records into DIR/bench-records: one of
# a million moves (~16 MB) and one of ~100 MB. The npm readers are timed on
# the smaller record only (they take many seconds and much memory on it).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh

runs=5
build=build/release
large=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --no-large) large=0; shift ;;
    *) echo "usage: $0 [--runs N] [--build DIR] [--no-large]" >&2; exit 2 ;;
  esac
done

ensure_packages gnugo nodejs python3
command -v npm >/dev/null || ensure_packages npm
gnugo=$(command -v gnugo || echo /usr/games/gnugo)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDITOR_BUILD_TESTS=OFF -DEDITOR_EXCLUDE= >/dev/null
fi
cmake --build "$build" --target editor-cli sgf-gen >/dev/null
cli="$build/src/app/editor-cli"

npm_dir="$build/npm"
if [ ! -f "$npm_dir/node_modules/@sabaki/sgf/package.json" ] || [ ! -f "$npm_dir/node_modules/smartgame/package.json" ]; then
  npm install --prefix "$npm_dir" --no-audit --no-fund @sabaki/sgf@3.4.7 smartgame@0.1.5 >/dev/null
fi
export NODE_PATH="$(cd "$npm_dir" && pwd)/node_modules"

records="$build/bench-records"
mkdir -p "$records"
small="$records/moves-1000000.sgf"
big="$records/large-100mb.sgf"
# A million moves with a few thousand forks, comments and extra properties on
# many nodes.
[ -f "$small" ] || "$build/tools/sgf-gen/sgf-gen" --seed 42 --nodes 1000000 --branching 0.002 \
  --comments 0.3 --tags 0.3 -o "$small"
# The reader benchmark's record: 12.5 million nodes with forks.
[ "$large" = 0 ] || [ -f "$big" ] || "$build/tools/sgf-gen/sgf-gen" --seed 42 --nodes 12500000 \
  --branching 0.002 --comments 0.05 --tags 0.05 --marks 0.02 -o "$big"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gtp_script() {
  printf 'loadsgf %s\nquit\n' "$1" >"$work/gtp-$(basename "$1").txt"
  echo "$work/gtp-$(basename "$1").txt"
}

# time_rounds "NAME|COMMAND"...: runs every command once per round, in
# turns (the order reversed every other round), after one warm-up round. On
# a shared machine the speed drifts over seconds; readers timed one after
# the other in turns see the same drift, and the ratio of each round
# compares them under it. Prints each reader's median wall time, mean CPU
# time (user + system) and the medians of the per-round ratios to the first.
time_rounds() {
  # GNU Go reads a line of play by recursion, a stack frame per node: every
  # reader gets the same large stack so that none crashes on a long line.
  (ulimit -s 1048576 && python3 - "$runs" "$@" <<'PY'
import os, shlex, statistics, subprocess, sys, time

runs = int(sys.argv[1])
readers = [entry.split("|", 1) for entry in sys.argv[2:]]

def run_once(command):
    start = time.perf_counter()
    child = subprocess.Popen(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {command}")
    return wall, usage.ru_utime + usage.ru_stime

times = [[] for _ in readers]
for round_number in range(runs + 1):
    order = list(range(len(readers)))
    if round_number % 2:
        order.reverse()
    for index in order:
        measured = run_once(readers[index][1])
        if round_number > 0:
            times[index].append(measured)

ours = times[0]
print(f"  {'':<20} {'wall':>9}   {'CPU':>9}   editor-cli is ... as fast (wall, CPU)")
for (name, _), measured in zip(readers, times):
    wall = statistics.median(t[0] for t in measured)
    cpu = statistics.mean(t[1] for t in measured)
    line = f"  {name:<20} {wall:9.3f} s {cpu:9.3f} s"
    if measured is not ours:
        wall_ratio = statistics.median(t[0] / o[0] for t, o in zip(measured, ours))
        cpu_ratio = statistics.median(t[1] / o[1] for t, o in zip(measured, ours))
        line += f"   {wall_ratio:6.2f}x {cpu_ratio:6.2f}x"
    print(line)
PY
  )
}

report() {
  local file="$1" with_npm="$2"
  local mb
  mb=$(python3 -c 'import os,sys; print(f"{os.path.getsize(sys.argv[1]) / 1e6:.1f}")' "$file")
  echo "record: $file ($mb MB)"
  # A record the editor could not read must not pass for a fast one.
  "$cli" info "$file" >"$work/info.txt" 2>&1 || { cat "$work/info.txt"; exit 1; }
  grep -E '^  nodes:' "$work/info.txt"
  local readers=("editor-cli info|'$cli' info '$file'"
    "gnugo loadsgf|'$gnugo' --mode gtp --gtp-input '$(gtp_script "$file")'")
  if [ "$with_npm" = 1 ]; then
    readers+=("@sabaki/sgf 3.4.7|node bench/record/npm-reader.js sabaki '$file'")
    readers+=("smartgame 0.1.5|node bench/record/npm-reader.js smartgame '$file'")
  fi
  time_rounds "${readers[@]}"
}

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg); $runs rounds after a warm-up one, readers in turns; wall: median; CPU: mean; ratios: median of the rounds' ratios"
report "$small" 1
[ "$large" = 0 ] || report "$big" 0
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
