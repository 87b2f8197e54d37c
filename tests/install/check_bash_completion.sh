#!/bin/bash
# The bash completion of veltrano-cli offers exactly what the tool accepts: every command and
# sub-command it lists, and for each command the options its help names, each of which the
# parser takes. The script is written by veltrano-cli-docs, as the build installs it.
# Usage: check_bash_completion.sh VELTRANO_CLI_DOCS VELTRANO_CLI
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" bash >"$work/completion" || exit 1
# A copy of the tool in a folder of its own, so that its data folder holds a known project.
cp "$2" "$work/veltrano-cli"
cli=$work/veltrano-cli
mkdir -p "$work/PROJECTS/Hall A/bin" "$work/here"
# shellcheck source=/dev/null
source "$work/completion"

# The completions for the words typed so far, the last being completed; sorted, one line.
complete_words() {
  COMP_WORDS=("$cli" "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _veltrano_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}
failures=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}
same() { # what, expected, got
  [ "$2" == "$3" ] || fail "$1: the parser accepts '$2', completion offers '$3'"
}
# The names of a list in the tool's help: the lines after the heading, up to a blank line.
listed() { # heading, command...
  "$cli" "${@:2}" | sed -n "/^$1:/,/^\$/p" | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | sort | paste -sd' '
}
# The options a command's help names: -h and every --name.
options_of() {
  "$cli" "$@" --help | sed -n '/^options:/,/^$/p' | grep -o -e '--[a-z][a-z-]*' -e '-h' | sort -u | paste -sd' '
}

commands=$(listed commands help)
same "commands" "$commands" "$(complete_words '')"
same "help's commands" "$commands" "$(complete_words help '')"
same "options before a command" "--help --version -V -h" "$(complete_words -)"
for option in -h --help -V --version; do
  "$cli" "$option" >/dev/null || fail "$option is offered but refused"
done

every=()
for command in $commands; do
  [ "$command" == help ] && continue
  subs=$(listed sub-commands help "$command")
  if [ -n "$subs" ]; then
    same "sub-commands of $command" "$subs" "$(complete_words "$command" '')"
    for sub in $subs; do every+=("$command $sub"); done
  fi
  every+=("$command")
done

for command in "${every[@]}"; do
  read -ra words <<<"$command"
  accepted=$(options_of "${words[@]}")
  offered=$(complete_words "${words[@]}" -)
  same "options of $command" "$accepted" "$offered"
  # Every option offered is one the parser takes (given a value when it wants one); --help
  # at the end makes each probe print the help instead of running the command.
  help=$("$cli" "${words[@]}" --help)
  for option in $offered; do
    value=()
    grep -q -e "^  $option [A-Z]" <<<"$help" && value=(x)
    "$cli" "${words[@]}" "$option" "${value[@]}" --help >/dev/null 2>"$work/err" \
      || fail "$command: $option is offered but refused: $(cat "$work/err")"
  done
done
# The probe itself tells a refused option.
"$cli" check --no-such-option --help >/dev/null 2>&1 && fail "the probe accepts an unknown option"

# Values and operands: a file after --output, nothing after --address, a project by its name.
cd "$work/here" && touch stage1.bin
same "--output's value" "stage1.bin" "$(complete_words build-image P --output st)"
same "--address's value" "" "$(complete_words update --address '')"
same "a project named in the data folder" "Hall A" "$(complete_words check Ha)"
same "dmx import's file" "stage1.bin" "$(complete_words dmx import P st)"
same "nothing after the last operand" "" "$(complete_words diff a b '')"

[ $failures -eq 0 ] && echo "completion ok"
exit $((failures > 0))
