#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format makes of it, and names
# each such file. `tools/check-format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drifted=()
for file in "${files[@]}"; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || drifted+=("$file")
done
if [ ${#drifted[@]} -gt 0 ]; then
  echo "These files are not formatted as .clang-format says (tools/check-format.sh --fix formats them):"
  printf '  %s\n' "${drifted[@]}"
  exit 1
fi
echo "formatting: ${#files[@]} files as .clang-format says"
