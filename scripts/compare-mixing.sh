#!/bin/sh
# Effective samples per CPU second and time per step of the tie/no-tie chain, this build against
# an earlier version (by default 8ea1814), on the same start networks, runs alternated so that
# both see the same machine load.
#
#   scripts/compare-mixing.sh [NEW_BUILD_DIR]          (default: build)
#
# Environment: OLD_COMMIT (8ea1814), REPS (2: runs of each build, alternated), JOBS (4),
# WORK (a folder for the earlier tree, its build and the start networks; default
# ${TMPDIR:-/tmp}/vellamy-compare-mixing, kept so that a second run builds nothing),
# FILTER (a --benchmark_filter for both programs; default every size).
# The earlier tree is exported by `git archive` and given this version's bench/MixingBench.cpp,
# whose side-by-side part uses only what both versions offer; its core is the earlier one.
# With a warm cache the whole run takes about four minutes on a quiet 8-core machine.
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
new_build=${1:-$repo/build}
old_commit=${OLD_COMMIT:-8ea1814}
reps=${REPS:-2}
jobs=${JOBS:-4}
work=${WORK:-${TMPDIR:-/tmp}/vellamy-compare-mixing}
filter=${FILTER:-.}
old_tree=$work/tree-$old_commit
old_build=$work/build-$old_commit
starts=$work/starts
mkdir -p "$work" "$starts"

launcher=
if command -v ccache >/dev/null 2>&1; then launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache; fi

if [ ! -d "$old_tree" ]; then
    mkdir -p "$old_tree.part"
    git -C "$repo" archive --format=tar "$old_commit" | tar -x -C "$old_tree.part"
    mv "$old_tree.part" "$old_tree"
fi
cp "$repo/bench/MixingBench.cpp" "$old_tree/bench/MixingBench.cpp"
if [ ! -f "$old_build/build.ninja" ]; then
    cmake -S "$old_tree" -B "$old_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLAMY_UNITY=OFF $launcher >/dev/null
fi
echo "building $old_commit's bench_mixing in $old_build" >&2
cmake --build "$old_build" -j"$jobs" --target bench_mixing >/dev/null
echo "building this version's bench_mixing in $new_build" >&2
cmake --build "$new_build" -j"$jobs" --target bench_mixing >/dev/null

run() {  # build label, rep
    VELLAMY_MIXING_START=$starts "$1/bench/bench_mixing" --benchmark_filter="$filter" \
        --benchmark_out="$work/$2-$3.json" --benchmark_out_format=json >/dev/null 2>"$work/$2-$3.log" ||
        { cat "$work/$2-$3.log" >&2; exit 1; }
}
# The first run makes the start networks; both builds then read the same files.
echo "start networks in $starts (made on first use)" >&2
rep=1
while [ "$rep" -le "$reps" ]; do
    if [ $((rep % 2)) -eq 1 ]; then
        run "$new_build" new "$rep"; run "$old_build" old "$rep"
    else
        run "$old_build" old "$rep"; run "$new_build" new "$rep"
    fi
    echo "rep $rep of $reps done" >&2
    rep=$((rep + 1))
done

python3 - "$work" "$reps" "$old_commit" <<'EOF'
import json, statistics, sys
work, reps, old = sys.argv[1], int(sys.argv[2]), sys.argv[3]
figures = {}  # (build, kind, n) -> [values]
for build in ("old", "new"):
    for rep in range(1, reps + 1):
        for b in json.load(open(f"{work}/{build}-{rep}.json"))["benchmarks"]:
            parts = b["name"].split("/")
            kind, n = parts[0], int(parts[1])
            if kind == "BM_TieNoTieEss":
                figures.setdefault((build, "ess", n), []).append(b["ess_per_s"])
                figures.setdefault((build, "essns", n), []).append(b["ns_per_step"])
            elif kind == "BM_TieNoTieNsPerStep":
                figures.setdefault((build, "ns", n), []).append(b["ns_per_step"])
med = lambda key: statistics.median(figures[key]) if key in figures else None
sizes = sorted({n for (_, _, n) in figures})
print(f"tie/no-tie, edge + 2-star + triangle, medians of {reps} alternated runs each")
print(f"{'N':>8} {'ESS/s ' + old:>14} {'ESS/s new':>12} {'ratio':>7} {'ns/step ' + old:>16} {'ns/step new':>12} {'ratio':>7}")
fmt = lambda v, f: (f % v) if v is not None else "-"
for n in sizes:
    eo, en = med(("old", "ess", n)), med(("new", "ess", n))
    so, sn = med(("old", "ns", n)), med(("new", "ns", n))
    print(f"{n:>8} {fmt(eo, '%.0f'):>14} {fmt(en, '%.0f'):>12} {fmt(en / eo if eo and en else None, '%.2f'):>7}"
          f" {fmt(so, '%.1f'):>16} {fmt(sn, '%.1f'):>12} {fmt(so / sn if so and sn else None, '%.2f'):>7}")
EOF
