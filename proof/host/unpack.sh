#!/usr/bin/env bash
# Unpacks Debian packages of other architectures, which cannot be installed beside the build machine's
# own (valgrind:arm64 beside valgrind), each into <into>/<package>-<architecture>, where the data-flow
# witness runs their programs under qemu-user (proof/build.cmake: SATWARDEN_UNPACKED, /opt/satwarden).
# apt reads those architectures' lists into a folder of its own, which it leaves, so that the machine's
# apt and dpkg stay as they were. A package already unpacked there is left as it is.
#
#   proof/host/unpack.sh <into> <package>:<architecture>...
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: proof/host/unpack.sh <into> <package>:<architecture>..." >&2
    exit 2
fi
into=$1
shift
wanted=()
for each in "$@"; do
    [ -d "$into/${each%%:*}-${each#*:}" ] || wanted+=("$each")
done
[ ${#wanted[@]} -gt 0 ] || exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
architectures=$(printf '%s\n' "${wanted[@]#*:}" | sort -u | paste -sd, -)
apt=(apt-get -q -o APT::Sandbox::User=root -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Architectures=$architectures")
"${apt[@]}" update >"$work/update.log" || { cat "$work/update.log" >&2; exit 1; }
(cd "$work" && "${apt[@]}" download "${wanted[@]}")
for each in "${wanted[@]}"; do
    package=${each%%:*} architecture=${each#*:}
    mkdir -p "$into"
    rm -rf "$into/$package-$architecture.partial"
    dpkg-deb -x "$work/${package}_"*"_$architecture.deb" "$into/$package-$architecture.partial"
    mv "$into/$package-$architecture.partial" "$into/$package-$architecture"
    echo "unpack.sh: $each in $into/$package-$architecture"
done
