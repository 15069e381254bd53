#!/usr/bin/env bash
# Fails when a file of the core includes a header of an area above its own: the areas form
# layers (see core/CMakeLists.txt), and an upward include would tie a lower one to a higher.
set -euo pipefail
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
  [export]="export cnet net io"
  [tasks]="tasks results gof fit infect export cnet logreg sim stats net parallel io random progress platform"
)

status=0
for dir in "$core"/*/; do
  area=$(basename "$dir")
  if [ -z "${allowed[$area]+x}" ]; then
    echo "core/$area: an area without a layer in scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    [[ " ${allowed[$area]} " == *" $included "* ]] && continue
    echo "core/$area/$(basename "$file") includes from $included/, above its layer"
    status=1
  done < <(grep -HE '^\s*#include "[^/"]+/' "$dir"*.h "$dir"*.cpp 2>/dev/null || true)
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
