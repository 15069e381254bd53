#!/usr/bin/env bash
# `make cluster-test`: starts a single-node Slurm (munged, slurmctld, slurmd, run directly, every
# key, socket, state and log under one temporary folder), runs the example folder's CNet and
# infection tasks through scripts/slurm/submit.sh as job arrays plus the gather job, and checks
# that CNet*.txt, PWDist*.txt and pwmeta.txt are byte-identical to a run on this machine with
# the same seed. The daemons stop on every way out, failure included.
#
# Environment: VELLAMY, the program the jobs run (default: build/cli/vellamy; the run on this
# machine always uses build/cli/vellamy); CLUSTER_TEST_SEED (default 20240611);
# CLUSTER_TEST_KEEP=1 keeps the temporary folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
whole=$root/build/cli/vellamy
program=${VELLAMY:-$whole}
seed=${CLUSTER_TEST_SEED:-20240611}
export PATH=$PATH:/usr/sbin:/sbin

say() { echo "cluster-test: $*" >&2; }
failure=
tmp=
conf=
daemons=()
fail() {
  failure=$*
  exit 1
}

# Processes of this test's cluster that outlive their daemon: every daemon and job step
# carries the marker, every job process the configuration path.
leftovers() {
  local environ pid lines
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    lines=$({ tr '\0' '\n' < "$environ"; } 2> /dev/null) || continue
    if grep -qxF "VELLAMY_CLUSTER_TEST=$tmp" <<< "$lines" ||
      { grep -qxF "SLURM_CONF=$conf" <<< "$lines" && grep -q '^SLURM_JOB_ID=' <<< "$lines"; }; then
      echo "$pid"
    fi
  done
}

stop() {
  local status=$? pid i
  trap - EXIT INT TERM
  if [ "$status" -ne 0 ] && [ -n "$tmp" ]; then
    for log in "$tmp"/log/*.log "$tmp"/log/*.out "$tmp"/cluster/slurm-logs/*; do
      [ -s "$log" ] || continue
      # A daemon's own log file holds what it printed on standard error as well.
      [[ "$log" != *.out ]] || [ ! -s "${log%.out}.log" ] || continue
      echo "----- ${log#"$tmp"/}" >&2
      tail -n 12 "$log" >&2
    done
  fi
  if [ "${#daemons[@]}" -gt 0 ]; then
    SLURM_CONF=$conf timeout 5 scancel --quiet --user=root > /dev/null 2>&1 || true
  fi
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
    kill -TERM "${daemons[i]}" 2> /dev/null || true
  done
  for pid in "${daemons[@]}"; do
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  if [ -n "$tmp" ]; then
    for pid in $(leftovers); do
      say "stopping a leftover process $pid"
      kill -KILL "$pid" 2> /dev/null || true
    done
    if [ "${CLUSTER_TEST_KEEP:-0}" = 1 ]; then
      say "kept $tmp"
    else
      rm -rf "$tmp"
    fi
  fi
  [ "$status" -eq 0 ] || say "FAILED: ${failure:-stopped (exit status $status)}"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

[[ "$seed" =~ ^(0|[1-9][0-9]{0,19})$ ]] || fail "CLUSTER_TEST_SEED must be a whole number, not '$seed'"
[ -x "$whole" ] || fail "$whole is missing: run make build first"
[ -x "$program" ] || fail "VELLAMY='$program' is not an executable"
for tool in munged mungekey slurmctld slurmd sbatch squeue sinfo scancel; do
  command -v "$tool" > /dev/null ||
    fail "$tool not found: install the Debian packages slurm-wlm and munge (scripts/setup.sh does)"
done
[ "$(id -u)" -eq 0 ] || fail "the daemons run as root here: run as root"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vellamy-cluster.XXXXXX")
chmod 711 "$tmp"
mkdir -p "$tmp/munge" "$tmp/state" "$tmp/spool" "$tmp/run" "$tmp/log"
conf=$tmp/slurm.conf

# Two free ports, one for slurmctld and one for slurmd.
free_port() {
  local port
  for ((port = $1; port < $1 + 200; port++)); do
    if ! (: < "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then
      echo "$port"
      return
    fi
  done
}
ctld_port=$(free_port $((20000 + $$ % 20000)))
[ -n "$ctld_port" ] || fail "no free port for slurmctld"
slurmd_port=$(free_port $((ctld_port + 1)))
[ -n "$slurmd_port" ] || fail "no free port for slurmd"
host=$(hostname -s)

key=$tmp/munge/munge.key
socket=$tmp/munge/munge.socket
mungekey -c -k "$key" > /dev/null 2>&1 || fail "mungekey could not make a key in $tmp/munge"
chmod 600 "$key"

cat > "$conf" << EOF
ClusterName=vellamy-test
MailProg=/bin/true
SlurmctldHost=$host
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
ReturnToService=2
SlurmctldTimeout=30
SlurmdTimeout=30
InactiveLimit=0
KillWait=5
Waittime=0
NodeName=$host NodeAddr=127.0.0.1 CPUs=2 RealMemory=512 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$conf

# A daemon in the foreground, in the background of this script, so that its id is ours to stop.
start() {
  local name=$1
  shift
  VELLAMY_CLUSTER_TEST=$tmp "$@" > "$tmp/log/$name.out" 2>&1 &
  daemons+=("$!")
}
alive() {
  local pid
  for pid in "${daemons[@]}"; do
    kill -0 "$pid" 2> /dev/null || return 1
  done
}

start munged munged --foreground --force --socket="$socket" --key-file="$key" \
  --pid-file="$tmp/run/munged.pid" --log-file="$tmp/log/munged.log" --seed-file="$tmp/munge/munged.seed"
for ((i = 0; i < 50; i++)); do
  [ -S "$socket" ] && break
  alive || fail "munged did not start (see above)"
  sleep 0.1
done
[ -S "$socket" ] || fail "munged made no socket within 5 s"

start slurmctld slurmctld -D -i
start slurmd slurmd -D
up=
for ((i = 0; i < 100; i++)); do
  alive || fail "a Slurm daemon stopped at its start (see above)"
  state=$(timeout 5 sinfo -h -n "$host" -o %T 2> /dev/null || true)
  if [ "$state" = idle ]; then
    up=yes
    break
  fi
  sleep 0.2
done
[ -n "$up" ] || fail "the node did not come up within 20 s (state: '${state:-none}')"
say "Slurm is up on $host (ports $ctld_port, $slurmd_port)"

# The same study on this machine and through Slurm, from the same SNet files.
one=$tmp/one
cluster=$tmp/cluster
cp -r "$root/examples" "$one"
cp -r "$root/examples" "$cluster"
for folder in "$one" "$cluster"; do
  "$whole" -C "$folder" --seed "$seed" simulate --save nets > /dev/null 2>> "$tmp/log/vellamy.log" || fail "simulate failed in $folder"
done
"$whole" -C "$one" --seed "$seed" cnet > /dev/null 2>> "$tmp/log/vellamy.log" || fail "cnet failed on this machine"
"$whole" -C "$one" --seed "$seed" infect > /dev/null 2>> "$tmp/log/vellamy.log" || fail "infect failed on this machine"

started=$SECONDS
cnet_job=$(VELLAMY=$program "$root/scripts/slurm/submit.sh" -C "$cluster" --seed "$seed" --slice 3 cnet)
VELLAMY=$program "$root/scripts/slurm/submit.sh" -C "$cluster" --seed "$seed" --slice 4 --after "$cnet_job" infect > /dev/null

# Accounting is off: a job has ended when squeue no longer lists it.
for ((i = 0; i < 600; i++)); do
  queued=$(timeout 5 squeue -h -o %i 2> /dev/null) || queued=unknown
  [ -n "$queued" ] || break
  alive || fail "a daemon stopped while the jobs ran"
  sleep 0.2
done
[ -z "$queued" ] || fail "jobs still queued after 120 s: $(echo "$queued" | tr '\n' ' ')"
say "the arrays and the gather job left the queue after $((SECONDS - started)) s"

# Check the files, never the job states.
compared=0
for file in "$one"/CNet*.txt "$one"/PWDist*.txt "$one"/pwmeta.txt; do
  name=${file##*/}
  [ -f "$cluster/$name" ] || fail "the cluster run wrote no $name"
  cmp -s "$file" "$cluster/$name" || fail "$name differs from the run on this machine"
  compared=$((compared + 1))
done
for file in "$cluster"/CNet*.txt "$cluster"/PWDist*.txt; do
  [ -f "$one/${file##*/}" ] || fail "the cluster run wrote ${file##*/}, the run on this machine did not"
done
[ "$compared" -ge 21 ] || fail "only $compared files to compare"
for part in pwmeta.1-4.txt pwmeta.5-8.txt pwmeta.9-10.txt; do
  [ -f "$cluster/$part" ] || fail "the infection array wrote no $part"
done
say "OK: $compared files (CNet*.txt, PWDist*.txt, pwmeta.txt) byte-identical to the run on this machine, seed $seed"
