#!/usr/bin/env bash
# Set up, build and start the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/skyglass "$@"
