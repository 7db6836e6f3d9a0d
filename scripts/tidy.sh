#!/usr/bin/env bash
# Runs clang-tidy (root .clang-tidy) over the project's own translation units, as the given build
# compiles them (its compile_commands.json); extra arguments name files or folders to limit it to.
# Sized deallocation is on as in GCC, which the build uses.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TIDY_BUILD:-build/asan}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (make asan first)" >&2; exit 2; }
mapfile -t files < <(python3 - "$build/compile_commands.json" "$PWD" "$@" <<'PY'
import json, os, sys
db, root, limits = sys.argv[1], sys.argv[2], sys.argv[3:]
seen = set()
for e in json.load(open(db)):
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if not f.startswith(root + "/") or "/build/" in f[len(root):] or f in seen:
        continue
    rel = f[len(root) + 1:]
    if limits and not any(rel == l or rel.startswith(l.rstrip("/") + "/") for l in limits):
        continue
    seen.add(f)
    print(f)
PY
)
[ ${#files[@]} -eq 0 ] && { echo "tidy: nothing to check"; exit 0; }
printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "${JOBS:-$(nproc)}" clang-tidy -p "$build" --quiet \
  --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-unused-command-line-argument \
  --extra-arg=-fsized-deallocation
