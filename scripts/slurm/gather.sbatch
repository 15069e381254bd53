#!/usr/bin/env bash
# Joins the partial infection summaries of a split run into pwmeta.txt: the job that follows
# the infection array.
#
#   sbatch --dependency=afterok:ARRAYJOB gather.sbatch NETWORKS SLICE
#
# NETWORKS and SLICE as given to units.sbatch; the job names the partial summaries
# pwmeta.A-B.txt of exactly those slices, so files left by an earlier split never join in.
# Environment: VELLAMY and VELLAMY_FOLDER as for units.sbatch.
#SBATCH --job-name=vellamy-gather
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -euo pipefail

fail() {
  echo "gather.sbatch: $*" >&2
  exit 2
}

count_ok() { [[ "$1" =~ ^[1-9][0-9]{0,8}$ ]]; }

[ "$#" -eq 2 ] || fail "usage: sbatch --dependency=afterok:ARRAYJOB gather.sbatch NETWORKS SLICE"
networks=$1 slice=$2
count_ok "$networks" || fail "network count must be a whole number from 1, not '$networks'"
count_ok "$slice" || fail "slice size must be a whole number from 1, not '$slice'"

program=${VELLAMY:-vellamy}
folder=${VELLAMY_FOLDER:-${SLURM_SUBMIT_DIR:-.}}
[ -d "$folder" ] || fail "working folder '$folder' does not exist"

parts=()
for ((first = 1; first <= networks; first += slice)); do
  last=$((first + slice - 1))
  [ "$last" -le "$networks" ] || last=$networks
  parts+=("pwmeta.$first-$last.txt")
done

echo "vellamy gather: pwmeta.txt from ${parts[*]} in $folder" >&2
cd "$folder"
exec "$program" -C "$folder" gather "${parts[@]}"
