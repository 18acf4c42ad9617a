#!/usr/bin/env bash
# Longer fuzzing runs with libFuzzer: ./fuzz/run.sh [SECONDS_PER_TARGET] [TARGET...]
# Builds with clang into build/fuzz and runs each target on a copy of its corpus,
# keeping new inputs in build/fuzz/corpus-<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DEDITOR_SANITIZE=ON -DEDITOR_LIBFUZZER=ON -DEDITOR_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(ninja -C build/fuzz -t targets all | sed -n 's/^\(fuzz_[a-z_0-9]*\): phony$/\1/p' | sort -u)
fi
ninja -C build/fuzz "${targets[@]}"
for target in "${targets[@]}"; do
  work=build/fuzz/corpus-$target
  mkdir -p "$work"
  echo "== $target for ${seconds}s"
  "$(find build/fuzz/fuzz -type f -name "$target" | head -n 1)" -max_total_time="$seconds" "$work" fuzz/corpus/"${target#fuzz_}" || exit 1
done
