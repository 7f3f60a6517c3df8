#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata the installation ships.
# Needs desktop-file-utils and appstream (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
desktop-file-validate data/desktop/varo.desktop
# The component's id is "varo", the name of the desktop entry and of the window's class,
# which desktops use to match the window to its entry; a reverse-domain id would need a
# domain the program does not have. That one finding is a note, everything else fails.
appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info \
  data/desktop/varo.metainfo.xml
echo "desktop entry and AppStream metadata are valid"
