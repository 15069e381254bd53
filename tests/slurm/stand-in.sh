#!/usr/bin/env bash
# Stands in for a vellamy without `--units` and `gather`, to try the Slurm scripts:
#   VELLAMY=tests/slurm/stand-in.sh make cluster-test
# A slice (`-C DIR --seed S TASK --units A-B ...`) runs the whole task in a scratch copy of DIR and
# keeps its networks' files (for infect, the whole pwmeta.txt as pwmeta.A-B.txt); `gather` checks
# that its partial summaries are whole, equal and cover 1..N without a gap, and writes pwmeta.txt.
set -euo pipefail
program=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/cli/vellamy

folder=.
seed=
while [ "$#" -gt 0 ]; do
  case "$1" in
    -C) folder=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    *) break ;;
  esac
done
task=$1
shift

if [ "$task" = gather ]; then
  next=1
  for part in "$@"; do
    [[ "$part" =~ ^pwmeta\.([1-9][0-9]*)-([1-9][0-9]*)\.txt$ ]] || { echo "stand-in: not a partial summary: $part" >&2; exit 1; }
    [ "${BASH_REMATCH[1]}" -eq "$next" ] || { echo "stand-in: $part does not follow network $((next - 1))" >&2; exit 1; }
    next=$((BASH_REMATCH[2] + 1))
    cmp -s "$folder/$1" "$folder/$part" || { echo "stand-in: $part differs from $1" >&2; exit 1; }
  done
  cp "$folder/$1" "$folder/pwmeta.txt"
  exit 0
fi

[ "$1" = --units ] && [[ "$2" =~ ^([1-9][0-9]*)-([1-9][0-9]*)$ ]] || { echo "stand-in: TASK --units A-B expected" >&2; exit 2; }
first=${BASH_REMATCH[1]} last=${BASH_REMATCH[2]}
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$folder/." "$scratch"
"$program" -C "$scratch" --seed "$seed" "$task" "$@"
case "$task" in
  cnet) stem=CNet ;;
  infect) stem=PWDist ;;
  logreg) stem=SLogReg ;;
esac
for ((k = first; k <= last; k++)); do
  cp "$scratch/$stem$k.txt" "$folder/$stem$k.txt"
done
[ "$task" != infect ] || cp "$scratch/pwmeta.txt" "$folder/pwmeta.$first-$last.txt"
