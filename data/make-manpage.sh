#!/bin/sh
# Writes the man page of veltrano-cli from its own help: 'veltrano-cli --help' as the
# description, then 'veltrano-cli COMMAND --help' for every command it lists.
# Usage: make-manpage.sh VELTRANO_CLI VERSION OUTPUT
set -eu
cli=$1
version=$2
output=$3

# Text kept as the tool prints it: backslashes and hyphens written out, and a line that would
# start with a control character guarded.
verbatim() {
    printf '.nf\n'
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    printf '.fi\n'
}

commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p')
{
    printf '.TH VELTRANO\\-CLI 1 "" "veltrano\\-cli %s" "User Commands"\n' "$version"
    printf '.SH NAME\n'
    printf 'veltrano\\-cli \\- the PX40213 configurator'"'"'s tools for technicians, translators and scripts\n'
    printf '.SH SYNOPSIS\n'
    printf '.B veltrano\\-cli\n.I COMMAND\n.RI [ ARGUMENTS ]\n.br\n.B veltrano\\-cli help\n.RI [ COMMAND ]\n.br\n.B veltrano\\-cli \\-\\-version\n'
    printf '.SH DESCRIPTION\n'
    "$cli" --help | verbatim
    printf '.SH COMMANDS\n'
    for command in $commands; do
        printf '.SS %s\n' "$(printf '%s' "$command" | sed 's/-/\\-/g')"
        "$cli" "$command" --help | verbatim
    done
    printf '.SH FILES\n'
    verbatim <<'TEXT'
The configurator keeps MASTER (firmware images), PROJECTS, LANGUAGE and its settings file
Veltrano.xml beside its executable when that folder is writable and is not an installed
copy; otherwise in ~/.local/share/veltrano ($XDG_DATA_HOME/veltrano). An installed copy
also reads the maker's language files, flags, MASTER/sim40213.sim and the update tool
TCP_40213_Update.exe from share/veltrano beside its bin folder; the user's own files
override those by name. 'veltrano-cli --version' names the folders in use.
TEXT
} >"$output"
