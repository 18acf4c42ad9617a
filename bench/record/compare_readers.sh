#!/usr/bin/env bash
# Opens the same generated records with editor-cli info and with three other
# SGF readers, whole process, and prints the median times and how many times
# faster editor-cli is: GNU Go 3.8 (loadsgf over GTP, then quit), and the npm
# packages @sabaki/sgf 3.4.7 and smartgame 0.1.5 under Node. This is a
# benchmark, not a test; the figures only compare within one run, so the
# machine's core count and load are printed beside them.
#
#   bench/record/compare_readers.sh [--runs N] [--build DIR] [--no-large]
#
# The first run installs what is missing (gnugo, hyperfine, node, npm; the npm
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

ensure_packages gnugo hyperfine nodejs python3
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

# median_of NAME COMMAND...: "WALL CPU", the whole-process median wall time
# and the mean CPU time (user + system) in seconds. On a busy machine the
# wall times stretch with the load; the CPU times much less.
median_of() {
  local name="$1"
  shift
  # GNU Go reads a line of play by recursion, a stack frame per node: every
  # reader gets the same large stack so that none crashes on a long line.
  (ulimit -s 1048576 && hyperfine --style none --warmup 1 --runs "$runs" --export-json "$work/$name.json" "$*" >/dev/null)
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"][0]; print(r["median"], r["user"] + r["system"])' \
    "$work/$name.json"
}

gtp_script() {
  printf 'loadsgf %s\nquit\n' "$1" >"$work/gtp-$(basename "$1").txt"
  echo "$work/gtp-$(basename "$1").txt"
}

report() {
  local file="$1" with_npm="$2"
  local mb
  mb=$(python3 -c 'import os,sys; print(f"{os.path.getsize(sys.argv[1]) / 1e6:.1f}")' "$file")
  echo "record: $file ($mb MB)"
  # A record the editor could not read must not pass for a fast one.
  "$cli" info "$file" >"$work/info.txt" 2>&1 || { cat "$work/info.txt"; exit 1; }
  grep -E '^  nodes:' "$work/info.txt"
  local ours peers=()
  ours=$(median_of editor "$cli info '$file'")
  peers+=("gnugo loadsgf:$(median_of gnugo "$gnugo --mode gtp --gtp-input $(gtp_script "$file")")")
  if [ "$with_npm" = 1 ]; then
    peers+=("@sabaki/sgf 3.4.7:$(median_of sabaki "node bench/record/npm-reader.js sabaki '$file'")")
    peers+=("smartgame 0.1.5:$(median_of smartgame "node bench/record/npm-reader.js smartgame '$file'")")
  fi
  python3 - "$ours" "${peers[@]}" <<'PY'
import sys
wall, cpu = map(float, sys.argv[1].split())
print(f"  {'':<20} {'wall':>9}   {'CPU':>9}   editor-cli is ... as fast (wall, CPU)")
print(f"  {'editor-cli info':<20} {wall:9.3f} s {cpu:9.3f} s")
for entry in sys.argv[2:]:
    name, times = entry.rsplit(":", 1)
    peer_wall, peer_cpu = map(float, times.split())
    print(f"  {name:<20} {peer_wall:9.3f} s {peer_cpu:9.3f} s   {peer_wall / wall:6.2f}x {peer_cpu / cpu:6.2f}x")
PY
}

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg); wall: median of $runs runs after one warm-up; CPU: their mean"
report "$small" 1
[ "$large" = 0 ] || report "$big" 0
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
