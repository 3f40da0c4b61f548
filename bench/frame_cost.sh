#!/usr/bin/env bash
# Callgrind instructions per frame, paint and logic apart, for the waiting room
# and patient 1's treatment, plus the first frame's paint against a warm one and
# the worst paint of the frames after it, while the scene opens (180 frames).
# Usage: bench/frame_cost.sh [BUILD_DIR]   (default: build/, after a build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
command -v valgrind >/dev/null || { echo "frame_cost.sh: valgrind is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-14s %14s %14s %14s %10s %14s %10s\n' scene logic/frame paint/frame first-paint first/warm \
    worst-opening worst/warm
for scene in waiting-room patient1; do
    out="$work/$scene"
    mkdir -p "$out"
    valgrind --tool=callgrind --dump-instr=no --callgrind-out-file="$out/cg.%p" \
        "$build/bench/frame_cost" "$scene" "$root" "$out/data" >"$out/log" 2>&1 ||
        { echo "frame_cost.sh: $scene did not run through:" >&2; tail -5 "$out/log" >&2; exit 1; }
    # Each dump names its trigger (logic, paint, paint-first or paint-opening) and holds its
    # instruction total.
    awk '/^desc: Trigger: Client Request: /{ label = $NF }
         /^totals: /{ sum[label] += $2; count[label]++; if ($2 > worst[label]) worst[label] = $2 }
         END {
             logic = sum["logic"] / count["logic"]; paint = sum["paint"] / count["paint"]
             printf "%-14s %14.0f %14.0f %14.0f %9.1fx %14.0f %9.1fx\n", scene, logic, paint, sum["paint-first"],
                    sum["paint-first"] / paint, worst["paint-opening"], worst["paint-opening"] / paint
         }' scene="$scene" "$out"/cg.*
done
