#!/usr/bin/env bash
# The AppStream metainfo passes the pedantic validation and describes the
# same application as the desktop entry.
# Usage: metainfo.sh METAINFO APPLICATION-ID VERSION
source "$(dirname "$0")/common.sh"
need appstreamcli
metainfo=$1 id=$2 version=$3

status=0
report=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || status=$?
printf '%s\n' "$report"
[ "$status" -eq 0 ] || fail "appstreamcli validate failed"
# Not even a pedantic remark.
remarks=$(grep -E '^[EWIP]: ' <<<"$report" || true)
[ -z "$remarks" ] || fail "remarks from appstreamcli: $remarks"

grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
for element in '<metadata_license>CC0-1.0</metadata_license>' '<project_license>MIT</project_license>' \
    '<content_rating type="oars-1.1"' '<screenshot type="default">' '<description>'; do
    grep -qF "$element" "$metainfo" || fail "missing $element"
done
# The description tells of each way in: the fix in any program by its
# hotkey, the window and the filter.
for told in "in any program" "hotkey" "the window" "sorviken-convert"; do
    grep -qF "$told" "$metainfo" || fail "the description does not tell of $told"
done
echo "ok: $metainfo"
