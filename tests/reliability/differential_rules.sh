#!/usr/bin/env bash
# Fails when a rule of the differential check has no entry in the deviations
# document that cites it, or when the document cites a rule the tool lacks.
# Entries cite rules as "Differential rule: `id`" (several ids after one
# "Differential rule:" or "Differential rules:", each in backquotes).
# Usage: differential_rules.sh TOOL DOCUMENT
set -u
. "$(dirname "$0")/../support/failures.sh"
tool="$1"
doc="$2"

tool_ids="$("$tool" --rules | cut -f1 | sort -u)"
check "$tool --rules prints the rules" [ -n "$tool_ids" ]
# shellcheck disable=SC2016 # the backquotes are the document's, not the shell's
doc_ids="$(grep -oE 'Differential rules?: (`[a-z0-9-]+`(, | and )?)+' "$doc" |
  grep -oE '`[a-z0-9-]+`' | tr -d '`' | sort -u)"

missing="$(comm -23 <(echo "$tool_ids") <(echo "$doc_ids"))"
unknown="$(comm -13 <(echo "$tool_ids") <(echo "$doc_ids"))"
check "every rule of the tool has an entry in $doc (missing: ${missing//$'\n'/ })" [ -z "$missing" ]
check "$doc cites no rule the tool lacks (unknown: ${unknown//$'\n'/ })" [ -z "$unknown" ]
[ "$failures" -eq 0 ]
