#!/usr/bin/env bash
# Completes hivepad-reg command lines with the bash completion script and
# the built program, and compares the candidates with what a user should be
# offered.   bash_completion_test.sh COMPLETION_SCRIPT HIVEPAD_REG
set -u
source "$1"
program=$2
failures=0

# expect "WORDS..." "CANDIDATES..." : the last word is the one completed.
expect() {
  local line=$1 wanted=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ "$line" == *" " ]] && COMP_WORDS+=("")
  COMP_WORDS=("$program" "${COMP_WORDS[@]}")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _hivepad_reg
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  wanted=$(printf '%s\n' $wanted | sort | tr '\n' ' ')
  if [ "$got" != "$wanted" ]; then
    echo "hivepad-reg $line|: offered [$got], expected [$wanted]"
    failures=$((failures + 1))
  fi
}

expect " " "query set add delete copy rename find export import undo redo history"
expect "history --max" "--max-mb --max-steps"
expect "undo --s" "--steps"
expect "--registry my.db q" "query"
expect "--json ex" "export"
expect "export --f" "--format"
expect "export --format d" "device desktop"
expect "set HKLM\\Comm Mtu --type REG_" "REG_SZ REG_EXPAND_SZ REG_MULTI_SZ REG_DWORD REG_BINARY"
expect "set HKLM\\Comm Mtu --type REG_D" "REG_DWORD"
expect "find Tcpip --" "--keys --values --data --under --registry --empty-registry --json --help --version"
expect "query --re" "--recursive --registry"
expect "query HKL" "HKLM\\"
expect "--ver" "--version"

[ "$failures" -eq 0 ]
