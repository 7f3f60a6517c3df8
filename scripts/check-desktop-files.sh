#!/usr/bin/env bash
# Validates the desktop entry and the AppStream metadata the installation ships.
# Needs desktop-file-utils and appstream (scripts/install-deps.sh installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
desktop-file-validate data/desktop/de.morvelt.Varo.desktop
# Every finding fails, notes (info) included. The pedantic hints are shown but pass: the id
# keeps the program's capitalised name, as the desktop's own applications do.
appstreamcli validate --no-net --strict --pedantic --explain \
  data/desktop/de.morvelt.Varo.metainfo.xml
echo "desktop entry and AppStream metadata are valid"
