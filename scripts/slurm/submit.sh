#!/usr/bin/env bash
# Submits a per-network task to Slurm as a job array, and for the infection task the job that
# gathers its partial summaries into pwmeta.txt once every array task has succeeded.
#
#   scripts/slurm/submit.sh [-C DIR] [--seed N] [--slice S] [--networks N] [--after JOB]
#                           [--sbatch OPTION]... TASK [TASK OPTIONS...]
#
#   TASK        logreg, cnet or infect; TASK OPTIONS go to `vellamy TASK` unchanged
#   -C DIR      working folder, on a file system the compute nodes share (default: the current one)
#   --seed N    the task's seed; the same seed gives the files of `vellamy --seed N TASK` on
#               one machine, whatever the slice size (default: a fresh seed, printed)
#   --slice S   networks per array task (default: 1)
#   --networks N  the task's network count (default: line 2 of the CNet or infection parameter
#               file, or logreg's --count, 200 when absent)
#   --after JOB start only after job JOB has succeeded (the CNet array before the infection runs);
#               if it fails, this task's jobs are cancelled
#   --sbatch OPTION  one more option for sbatch (a partition, an account, a time limit), once
#               per option; sbatch's SBATCH_* environment variables apply as well
#
# The program is $VELLAMY, else vellamy on the PATH, else this checkout's build/cli/vellamy; the
# compute nodes must reach it at the same path. Prints the id of the job a later step waits for
# (the gather job for infect, the array otherwise) on standard output; logs go to
# DIR/slurm-logs/.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
  echo "submit.sh: $*" >&2
  exit 2
}

count_ok() { [[ "$1" =~ ^[1-9][0-9]{0,8}$ ]]; }

folder=.
seed=
slice=1
networks=
after=
sbatch_options=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -C | --seed | --slice | --networks | --after | --sbatch)
      [ "$#" -ge 2 ] || fail "$1 needs a value"
      case "$1" in
        -C) folder=$2 ;;
        --seed) seed=$2 ;;
        --slice) slice=$2 ;;
        --networks) networks=$2 ;;
        --after) after=$2 ;;
        --sbatch) sbatch_options+=("$2") ;;
      esac
      shift 2
      ;;
    -h | --help)
      sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "${BASH_SOURCE[0]}"
      exit 0
      ;;
    -*) fail "unknown option '$1' (see --help)" ;;
    *) break ;;
  esac
done
[ "$#" -ge 1 ] || fail "no task given: logreg, cnet or infect (see --help)"
task=$1
shift
task_options=("$@")

case "$task" in
  logreg | cnet | infect) ;;
  *) fail "task must be logreg, cnet or infect, not '$task'" ;;
esac
[ -d "$folder" ] || fail "working folder '$folder' does not exist"
folder=$(cd "$folder" && pwd)
count_ok "$slice" || fail "--slice must be a whole number from 1, not '$slice'"
if [ -n "$after" ]; then
  [[ "$after" =~ ^[1-9][0-9]{0,17}$ ]] || fail "--after must be a job id, not '$after'"
fi
if [ -z "$seed" ]; then
  seed=$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')
  echo "seed: $seed" >&2
fi
[[ "$seed" =~ ^(0|[1-9][0-9]{0,19})$ ]] || fail "--seed must be a whole number 0..18446744073709551615, not '$seed'"

# The value of a task option (--name V or --name=V) in the task options, or the default.
task_option() {
  local name=$1 value=$2 i
  for ((i = 0; i < ${#task_options[@]}; i++)); do
    case "${task_options[i]}" in
      "$name") [ $((i + 1)) -lt ${#task_options[@]} ] && value=${task_options[i + 1]} ;;
      "$name="*) value=${task_options[i]#"$name="} ;;
    esac
  done
  printf '%s\n' "$value"
}

# Line 2 of a parameter file is the network count after a 6-character label.
count_in_file() {
  local file=$1 line
  case "$file" in /*) ;; *) file=$folder/$file ;; esac
  [ -r "$file" ] || fail "cannot read the parameter file '$file' for the network count (or give --networks)"
  line=$(sed -n '2p' "$file" | tr -d '\r')
  line=${line:6}
  line=${line//[[:space:]]/}
  count_ok "$line" || fail "line 2 of '$file' holds no network count from 1 (or give --networks)"
  printf '%s\n' "$line"
}

if [ -z "$networks" ]; then
  case "$task" in
    cnet) networks=$(count_in_file "$(task_option --param CParams.evn)") ;;
    infect) networks=$(count_in_file "$(task_option --param IParams.evn)") ;;
    logreg) networks=$(task_option --count 200) ;;
  esac
fi
count_ok "$networks" || fail "the network count must be a whole number from 1, not '$networks'"

program=${VELLAMY:-}
if [ -z "$program" ]; then
  program=$(command -v vellamy || true)
  [ -n "$program" ] || program=$here/../../build/cli/vellamy
fi
[ -x "$program" ] || program=$(command -v "$program" || true)
{ [ -n "$program" ] && [ -x "$program" ]; } || fail "no vellamy program: set VELLAMY or put vellamy on the PATH"
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

command -v sbatch > /dev/null || fail "sbatch not found: run this on a Slurm login node"

slices=$(((networks + slice - 1) / slice))
logs=$folder/slurm-logs
mkdir -p "$logs"
export VELLAMY=$program VELLAMY_FOLDER=$folder

array_options=(--parsable --export=ALL --array="1-$slices" --output="$logs/%x-%A_%a.out")
[ -z "$after" ] || array_options+=(--dependency="afterok:$after" --kill-on-invalid-dep=yes)
array=$(sbatch "${array_options[@]}" "${sbatch_options[@]}" "$here/units.sbatch" \
  "$seed" "$task" "$networks" "$slice" "${task_options[@]}")
array=${array%%;*}
echo "$task: networks 1-$networks in $slices array tasks, job $array" >&2
last=$array

if [ "$task" = infect ]; then
  gather=$(sbatch --parsable --export=ALL --dependency="afterok:$array" --kill-on-invalid-dep=yes \
    --output="$logs/%x-%j.out" "${sbatch_options[@]}" "$here/gather.sbatch" "$networks" "$slice")
  gather=${gather%%;*}
  echo "gather: pwmeta.txt after job $array, job $gather" >&2
  last=$gather
fi
printf '%s\n' "$last"
