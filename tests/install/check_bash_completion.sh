#!/usr/bin/env bash
# The bash completion of veltrano-cli completes its commands and a command's options, read
# from the tool's help, and leaves file names to bash.
# Usage: check_bash_completion.sh COMPLETION_SCRIPT VELTRANO_CLI
set -euo pipefail
# shellcheck source=/dev/null
source "$1"
cli=$2

# The completions for the words typed so far, the last being completed; one line.
complete_words() {
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _veltrano_cli
  echo "${COMPREPLY[*]}"
}

failures=0
expect() {
  local got
  got=$(complete_words "${@:2}")
  if [ "$got" != "$1" ]; then
    echo "completing '${*:2}': expected '$1', got '$got'"
    failures=$((failures + 1))
  fi
}

expect "build-image" bu
expect "show-image" sh
expect "--output" build-image PROJECTS/x --ou
expect "--json" show-image --j
expect "--dry-run" update --dr
expect "--help --version" --
expect "check" help ch
# A project folder or a file: bash's own file names (complete -o default), nothing of ours.
expect "" build-image PRO

[ $failures -eq 0 ] && echo "completion ok"
exit $((failures > 0))
