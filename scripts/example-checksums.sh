#!/usr/bin/env bash
# Usage: scripts/example-checksums.sh VELLAMY OUTDIR. Runs the example study for seeds 1, 2 and 3
# (each in a copy of examples/) and writes OUTDIR.sums, the checksum of every file but the run log
# (which holds times): two builds that give the same OUTDIR.sums wrote the same bytes. Compare with diff.
set -euo pipefail
bin=$(readlink -f "$1"); out=$(readlink -f "$2"); src=$(cd "$(dirname "$0")/.." && pwd)/examples
rm -rf "$out"; mkdir -p "$out"
for s in 1 2 3; do
  d=$out/s$s; cp -r $src $d
  (cd $d
   $bin --seed $s --jobs 4 simulate --star-stop 2 --path-stop 3 --poly-stop 3 >/dev/null 2>&1
   $bin --seed $s --jobs 4 logreg --count 20 --star-stop 2 --path-stop 3 --poly-stop 3 >/dev/null 2>&1
   $bin --jobs 4 mple --count 200 --star-stop 2 --path-stop 3 --poly-stop 3 >/dev/null 2>&1 || true
   $bin --jobs 4 mple --count 20 --from logreg --star-stop 2 --path-stop 3 --poly-stop 3 >/dev/null 2>&1 || true
   cp SMple.txt SMple-logreg.txt 2>/dev/null || true
   $bin --seed $s --jobs 4 fit --count 3 --star-stop 2 --poly-stop 3 >/dev/null 2>&1 || true
   $bin --seed $s --jobs 4 gof --network 1 >/dev/null 2>&1 || true
   # Network 1 has no estimate of every column: a model that fits, and its goodness of fit.
   mkdir ml; cp SNet1.txt SNet2.txt SNet3.txt iduy2-attnull.txt ml/
   (cd ml
    $bin --seed $s --jobs 4 fit --count 3 --terms edge,star2,triangle >/dev/null 2>&1 || true
    $bin --seed $s --jobs 4 gof --network 1 >/dev/null 2>&1 || true)
   $bin --seed $s --jobs 4 cnet >/dev/null 2>&1
   $bin --seed $s --jobs 4 infect >/dev/null 2>&1
   $bin count SNet1.txt --star-stop 2 --path-stop 3 --poly-stop 3 > count.out 2>&1 || true
   $bin diag > diag.out 2>&1 || true
   $bin export SNet1.txt --to graphml -o SNet1.graphml >/dev/null 2>&1 || true
   mkdir dbl; cp $src/* dbl/; cd dbl
   $bin --seed $s --jobs 4 simulate --param SParamsDouble.evn --toggle double --star-stop 2 >/dev/null 2>&1
   $bin --jobs 4 mple --count 200 --star-stop 2 >/dev/null 2>&1 || true
  )
done
cd $out && find . -type f ! -name vellamy-runs.log -print0 | sort -z | xargs -0 sha256sum > $out.sums
wc -l < $out.sums
