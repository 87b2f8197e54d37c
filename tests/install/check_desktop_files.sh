#!/usr/bin/env bash
# The desktop entry and the AppStream metadata, as the build made them, pass the desktop's own
# validators (desktop-file-utils, appstream; scripts/install-deps.sh installs both).
# Usage: check_desktop_files.sh DATA_BUILD_DIR APP_ID
set -euo pipefail
dir=$1
id=$2
missing=()
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "not checked: ${missing[*]} not installed (scripts/install-deps.sh installs them)"
  exit 77
fi

desktop-file-validate "$dir/$id.desktop"
appstreamcli validate --no-net "$dir/$id.metainfo.xml"
# The entry names the icon and the metadata names the entry, by the one id.
grep -qx "Icon=$id" "$dir/$id.desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$dir/$id.metainfo.xml"
echo "desktop entry and metadata valid"
