#!/usr/bin/env bash
# Runs a gjs module (with_gjs.sh MODULE ARGS...), or skips where gjs is
# missing.
command -v gjs >/dev/null || {
    echo "SKIP: gjs is missing: run scripts/setup.sh"
    exit 77
}
exec gjs -m "$@"
