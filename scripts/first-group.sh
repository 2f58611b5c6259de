#!/usr/bin/env bash
# Prints the household sample group's path in the user's data folder when the user has never
# opened a group (the program's settings name no last or recent group), and nothing otherwise:
# run.sh hands it to the program, which copies the samples into that folder as it starts.
# $1: the installed data folder (<prefix>/share) the program takes its samples from.
set -euo pipefail
installed="${1:?usage: first-group.sh DATA_FOLDER}/org.quillora.Quillora/Exemples"
household="Famille Martin/Famille Martin.soc"
settings="${XDG_CONFIG_HOME:-$HOME/.config}/Quillora/Quillora.ini"
own="${XDG_DATA_HOME:-$HOME/.local/share}/org.quillora.Quillora/Exemples/$household"
if grep -qE '^(QLRLastGroup|QLRRecentGroups)' "$settings" 2>/dev/null; then
  exit 0
fi
# The user's copy, or the installed sample the program is about to copy (a sample the user
# deleted after the copy stays deleted).
if [ -f "$own" ] || { [ -f "$installed/$household" ] && ! grep -q '^QLRSampleGroupsCopied' "$settings" 2>/dev/null; }; then
  printf '%s\n' "$own"
fi
