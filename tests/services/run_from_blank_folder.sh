#!/bin/sh
# Runs a test program copied with vornkit-make into a folder whose name
# holds a blank and a $, as a program installed under "My Tools" would be:
# the dry run's $(MAKE) must reach the shell and make as one word.
# Usage: run_from_blank_folder.sh TEST-PROGRAM VORNKIT-MAKE [ARGUMENTS...]
set -eu
top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
folder="$top/my tools \$x"
mkdir "$folder"
cp "$1" "$2" "$folder/"
program="$folder/$(basename "$1")"
shift 2
"$program" "$@"
