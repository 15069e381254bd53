#!/usr/bin/env bash
# Fails when a file of the core includes a header of an area above its own. The layers are the
# link lines of core/CMakeLists.txt, `vellamy_area(NAME FOLDERS ... LINKS ...)`: a folder may
# include from the folders of its own area and of every area that area links, directly or
# through others. An upward include would tie a lower area to a higher one.
set -euo pipefail
shopt -s nullglob
core="$(cd "$(dirname "$0")/../core" && pwd)"

# One "area|folders|linked areas" line per vellamy_area call (a call may run over several
# lines; comments dropped; links that are no area of ours, such as pugixml::pugixml, left out).
areas=$(awk '
  { sub(/#.*/, "") }
  !open && /^[ \t]*vellamy_area\(/ { open = 1; call = "" }
  open {
    call = call " " $0
    if (index($0, ")")) {
      open = 0
      sub(/^[ \t]*vellamy_area\(/, "", call); sub(/\).*/, "", call)
      n = split(call, word, /[ \t]+/)
      name = ""; part = ""; folders = ""; links = ""
      for (i = 1; i <= n; i++) {
        if (word[i] == "") continue
        if (name == "") { name = word[i]; continue }
        if (word[i] == "FOLDERS" || word[i] == "LINKS") { part = word[i]; continue }
        if (part == "FOLDERS") folders = folders " " word[i]
        else if (part == "LINKS" && word[i] ~ /^vellamy_/) links = links " " substr(word[i], 9)
      }
      print name "|" folders "|" links
    }
  }' "$core/CMakeLists.txt")

declare -A folders_of links_of area_of
while IFS='|' read -r area folders links; do
  [ -n "$area" ] || continue
  folders_of[$area]=$folders
  links_of[$area]=$links
  for folder in $folders; do area_of[$folder]=$area; done
done <<< "$areas"
if [ ${#folders_of[@]} -eq 0 ]; then
  echo "core/CMakeLists.txt: no vellamy_area(... LINKS ...) line found"
  exit 1
fi

status=0
for dir in "$core"/*/; do
  folder=${dir%/}
  folder=${folder##*/}
  if [ -z "${area_of[$folder]+x}" ]; then
    echo "core/$folder: a folder of no vellamy_area in core/CMakeLists.txt"
    status=1
  fi
done

# The areas an area reaches through its links, itself included.
reach() {
  local -A seen=()
  local todo=("$1") area below
  while [ ${#todo[@]} -gt 0 ]; do
    area=${todo[0]}
    todo=("${todo[@]:1}")
    [ -n "${seen[$area]+x}" ] && continue
    seen[$area]=1
    for below in ${links_of[$area]-}; do todo+=("$below"); done
  done
  echo "${!seen[@]}"
}

# One awk over every file (a process per include line took seconds): each `#include "folder/..."`
# must name a folder that the including file's own folder may use.
pairs=
for area in "${!folders_of[@]}"; do
  usable=
  for below in $(reach "$area"); do usable+=" ${folders_of[$below]-}"; done
  for folder in ${folders_of[$area]}; do
    for other in $usable; do pairs+="$folder:$other "; done
  done
done
awk -v pairs="$pairs" '
  BEGIN { n = split(pairs, list, " "); for (i = 1; i <= n; i++) ok[list[i]] = 1 }
  match($0, /^[ \t]*#include "[^\/"]+\//) {
    included = substr($0, RSTART, RLENGTH)
    sub(/^[ \t]*#include "/, "", included)
    sub(/\/$/, "", included)
    depth = split(FILENAME, path, "/")
    folder = path[depth - 1]
    if (!((folder ":" included) in ok)) {
      print "core/" folder "/" path[depth] " includes from " included "/, which its area does not link (core/CMakeLists.txt)"
      bad = 1
    }
  }
  END { exit bad }' "$core"/*/*.h "$core"/*/*.cpp || status=1
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
