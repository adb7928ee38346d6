#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a text marked for translation has no English in i18n/orvalis_en.ts, or when
# the file is not what lupdate makes of the sources (run the lupdate line below to mend).
#   translations_complete.sh SOURCE_DIR LUPDATE
set -euo pipefail
src=$1 lupdate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/i18n/orvalis_en.ts" "$work/orvalis_en.ts"
(cd "$src" && "$lupdate" app platform wallpaper search -ts "$work/orvalis_en.ts" -source-language fr_FR \
  -target-language en -no-obsolete -locations none >/dev/null)
status=0
if grep -q 'type="unfinished"' "$work/orvalis_en.ts"; then
  echo "Texts without English:"
  grep -B1 'type="unfinished"' "$work/orvalis_en.ts" | grep '<source>' | sed 's/^ *//'
  status=1
fi
if ! cmp -s "$src/i18n/orvalis_en.ts" "$work/orvalis_en.ts"; then
  echo "i18n/orvalis_en.ts is out of date:"
  diff "$src/i18n/orvalis_en.ts" "$work/orvalis_en.ts" | head -20
  status=1
fi
exit $status
