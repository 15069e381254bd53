#!/usr/bin/env bash
# Fails when a file of the core includes a header of an area above its own: the areas form
# layers (see core/CMakeLists.txt), and an upward include would tie a lower one to a higher.
set -euo pipefail
shopt -s nullglob
core="$(cd "$(dirname "$0")/../core" && pwd)"

declare -A allowed=(
  [io]="io"
  [platform]="platform"
  [random]="random"
  [progress]="progress io"
  [parallel]="parallel progress io platform"
  [net]="net io random"
  [stats]="stats net io random progress"
  [sim]="sim stats net io random progress parallel"
  [logreg]="logreg stats net io progress parallel"
  [cnet]="cnet sim stats net io random progress parallel"
  [fit]="fit logreg sim stats net io random progress parallel"
  [gof]="gof fit logreg sim stats net io random progress parallel"
  [infect]="infect cnet sim stats net io random progress parallel"
  [results]="results infect cnet sim stats net io random progress parallel"
  [formats]="formats cnet net io"
  [tasks]="tasks results gof fit infect formats cnet logreg sim stats net parallel io random progress platform"
)

status=0
for dir in "$core"/*/; do
  area=${dir%/}
  area=${area##*/}
  if [ -z "${allowed[$area]+x}" ]; then
    echo "core/$area: an area without a layer in scripts/check-layers.sh"
    status=1
  fi
done

# One awk over every file (a process per include line took seconds): each `#include "area/..."`
# must name an area that the including file's own area may use.
pairs=
for area in "${!allowed[@]}"; do
  for below in ${allowed[$area]}; do pairs+="$area:$below "; done
done
awk -v pairs="$pairs" '
  BEGIN { n = split(pairs, list, " "); for (i = 1; i <= n; i++) ok[list[i]] = 1 }
  match($0, /^[ \t]*#include "[^\/"]+\//) {
    included = substr($0, RSTART, RLENGTH)
    sub(/^[ \t]*#include "/, "", included)
    sub(/\/$/, "", included)
    depth = split(FILENAME, path, "/")
    area = path[depth - 1]
    if (!((area ":" included) in ok)) {
      print "core/" area "/" path[depth] " includes from " included "/, above its layer"
      bad = 1
    }
  }
  END { exit bad }' "$core"/*/*.h "$core"/*/*.cpp || status=1
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
