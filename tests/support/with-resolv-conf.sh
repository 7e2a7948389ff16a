#!/bin/sh
# Runs a command with /etc/resolv.conf replaced by the given file, in a mount
# namespace of its own: the name lookups of that command alone go where the
# file says.
#   with-resolv-conf.sh file command [args...]
set -e
conf=$1
shift
ns="unshare -m"
[ "$(id -u)" -eq 0 ] || ns="unshare -rm"
exec $ns sh -c 'mount --bind "$0" /etc/resolv.conf && exec "$@"' "$conf" "$@"
