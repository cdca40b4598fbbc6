#!/usr/bin/env bash
# Checks UBL-TR invoices against the published schemas and schematron rules
# the program ships (edocuments/schemas/, SOURCE.md): the UBL-TR 1.2.1 XSD by
# xmllint (no network), then the schematron rules compiled to XSLT 2.0 by the
# ISO skeleton and run by Saxon-HE once over all the files.
#   scripts/ubl-check.sh FILE...
# Prints each file's faults and exits 1 when any file has one.
set -euo pipefail
(($#)) || { echo "usage: $0 FILE..." >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
schemas=$root/edocuments/schemas
saxon=(java -cp /usr/share/java/Saxon-HE.jar net.sf.saxon.Transform)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for file in "$@"; do
  if ! xmllint --noout --nonet --schema "$schemas/ubltr-1.2.1/xsdrt/maindoc/UBL-Invoice-2.1.xsd" "$file" 2>"$work/xsd.txt"; then
    echo "$file: schema:"; sed 's/^/  /' "$work/xsd.txt"; status=1
  fi
done

skeleton=$schemas/schematron-skeleton
"${saxon[@]}" -s:"$schemas/schematron/UBL-TR_Main_Schematron.xml" -xsl:"$skeleton/iso_dsdl_include.xsl" -o:"$work/included.sch"
"${saxon[@]}" -s:"$work/included.sch" -xsl:"$skeleton/iso_abstract_expand.xsl" -o:"$work/expanded.sch"
"${saxon[@]}" -s:"$work/expanded.sch" -xsl:"$skeleton/iso_svrl_for_xslt2.xsl" -o:"$work/rules.xsl"
mkdir "$work/in" "$work/out"
i=0
for file in "$@"; do
  cp "$file" "$work/in/$i.xml"; i=$((i + 1))
done
"${saxon[@]}" -s:"$work/in" -xsl:"$work/rules.xsl" -o:"$work/out"
i=0
for file in "$@"; do
  report=$work/out/$i.xml; i=$((i + 1))
  if grep -q "failed-assert\|successful-report" "$report"; then
    echo "$file: schematron:"
    xmllint --xpath "//*[local-name()='failed-assert' or local-name()='successful-report']/*[local-name()='text']/text()" "$report" \
      | sed 's/^/  /'; echo
    status=1
  fi
done
((status)) || echo "$# file(s) valid"
exit $status
