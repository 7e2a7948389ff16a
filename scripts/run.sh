#!/usr/bin/env bash
# Set up, build and start the viewer (the tests and benchmarks are not built).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/skyglass "$@"
