#!/usr/bin/env bash
# One slice of a per-network task, as one task of a Slurm job array.
#
#   sbatch --array=1-K units.sbatch SEED TASK NETWORKS SLICE [TASK OPTIONS...]
#
# TASK is logreg, cnet or infect; NETWORKS the task's network count, SLICE the networks per
# array task, K = ceil(NETWORKS / SLICE). Array task i runs networks (i-1)*SLICE+1 ..
# min(i*SLICE, NETWORKS) with `vellamy --seed SEED TASK --units A-B TASK OPTIONS...`, which draws
# exactly what a whole run draws for those networks, on as many workers as the task has CPUs
# (--cpus-per-task, 1 unless asked). Environment: VELLAMY, the program (default: vellamy on the
# PATH); VELLAMY_FOLDER, the working folder (default: the folder sbatch ran in).
# scripts/slurm/submit.sh computes K and sets both.
#SBATCH --job-name=vellamy-units
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -euo pipefail

fail() {
  echo "units.sbatch: $*" >&2
  exit 2
}

# A whole number without sign or leading zeros, of at most 9 digits (safe for shell arithmetic).
count_ok() { [[ "$1" =~ ^[1-9][0-9]{0,8}$ ]]; }

[ "$#" -ge 4 ] || fail "usage: sbatch --array=1-K units.sbatch SEED TASK NETWORKS SLICE [TASK OPTIONS...]"
seed=$1 task=$2 networks=$3 slice=$4
shift 4

[[ "$seed" =~ ^(0|[1-9][0-9]{0,19})$ ]] || fail "seed must be a whole number 0..18446744073709551615, not '$seed'"
case "$task" in
  logreg | cnet | infect) ;;
  *) fail "task must be logreg, cnet or infect, not '$task'" ;;
esac
count_ok "$networks" || fail "network count must be a whole number from 1, not '$networks'"
count_ok "$slice" || fail "slice size must be a whole number from 1, not '$slice'"

index=${SLURM_ARRAY_TASK_ID:-}
count_ok "$index" || fail "run as a job array (sbatch --array=1-K): SLURM_ARRAY_TASK_ID is '${index}'"
slices=$(((networks + slice - 1) / slice))
[ "$index" -le "$slices" ] || fail "array task $index is past the last slice ($slices of $slice networks for $networks)"

first=$(((index - 1) * slice + 1))
last=$((index * slice))
[ "$last" -le "$networks" ] || last=$networks

jobs=${SLURM_CPUS_PER_TASK:-1}
count_ok "$jobs" || fail "SLURM_CPUS_PER_TASK must be a whole number from 1, not '$jobs'"

program=${VELLAMY:-vellamy}
folder=${VELLAMY_FOLDER:-${SLURM_SUBMIT_DIR:-.}}
[ -d "$folder" ] || fail "working folder '$folder' does not exist"

echo "vellamy $task: networks $first-$last of $networks (array task $index of $slices) in $folder" >&2
exec "$program" -C "$folder" --seed "$seed" --jobs "$jobs" "$task" --units "$first-$last" "$@"
