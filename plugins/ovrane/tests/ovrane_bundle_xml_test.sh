#!/usr/bin/env bash
# The bundle's XML files as xmllint reads them: well formed, and of the shapes the framework
# reads (the built bundle's Strings.xml and Layout.xml, and the Strings.xml in the sources).
set -euo pipefail
built=$1
sources=$2
schemas=$(dirname "$0")/schemas
for f in "$built/Strings.xml" "$sources/Strings.xml"; do
  xmllint --noout "$f"
  xmllint --noout --schema "$schemas/Strings.xsd" "$f"
done
xmllint --noout "$built/Layout.xml"
xmllint --noout --schema "$schemas/Layout.xsd" "$built/Layout.xml"
# Every rectangle lies within the 16-bit range and is not inverted.
xmllint --xpath '//TLBR/text()' "$built/Layout.xml" | tr -d ' ' | awk -F, '
  NF != 4 || $1 > $3 || $2 > $4 || $1 < -32768 || $4 > 32767 { print "bad rectangle: " $0; bad = 1 }
  END { exit bad }'
echo "bundle XML ok"
