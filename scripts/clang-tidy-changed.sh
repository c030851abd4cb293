#!/bin/sh
# Runs clang-tidy with the repository's .clang-tidy on the C++ files changed against a base (default main):
# committed on this branch or not yet committed. A changed source is checked itself; a changed header is
# checked through one source that includes it, its findings shown by the header filter. The compile
# commands come from the default preset's build tree (configure it first).
#
# Usage: scripts/clang-tidy-changed.sh [base]   JOBS=n runs n clang-tidy at once (default 4).
# Exits 0 when nothing is found, 1 when clang-tidy reports anything, 2 when it cannot run.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:-main}"
build="${QUORLIND_TIDY_BUILD:-$root/build/default}"
db="$build/compile_commands.json"
cd "$root"

command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed" >&2; exit 2; }
[ -f "$db" ] || { echo "no $db: run cmake --preset default first" >&2; exit 2; }
fork="$(git merge-base "$base" HEAD)" || { echo "no common history with $base" >&2; exit 2; }

changed="$( { git diff --name-only --diff-filter=ACMR "$fork"; git ls-files --others --exclude-standard; } |
  grep -E '\.(cpp|h)$' | grep -v '^build/' | sort -u || true)"
[ -n "$changed" ] || { echo "no C++ file changed against $base"; exit 0; }

# The sources the build knows, by their path in the repository.
known="$(grep -o '"file": *"[^"]*"' "$db" | sed -e 's/^"file": *"//' -e 's/"$//' -e "s|^$root/||" | sort -u)"

# One source of the build that includes header $1, directly or through up to three other headers: a header
# is named on the include path by its path in the repository or below its top folder (platform/engine/X.h
# as "engine/X.h").
source_including() {
  wanted="$1"
  for _ in 1 2 3 4; do
    next=""
    for h in $wanted; do
      for inc in "$h" "${h#*/}"; do
        for s in $(grep -rlF --include='*.cpp' --include='*.h' "#include \"$inc\"" \
          core records fighter battle hub screens app platform host tools tests 2>/dev/null); do
          case "$s" in
            *.cpp) if printf '%s\n' "$known" | grep -qxF "$s"; then echo "$s"; return; fi ;;
            *.h) next="$next $s" ;;
          esac
        done
      done
    done
    [ -n "$next" ] || return
    wanted="$(printf '%s\n' $next | sort -u)"
  done
}

sources=""
headers=""
for f in $changed; do
  [ -f "$f" ] || continue
  case "$f" in
    *.cpp)
      if printf '%s\n' "$known" | grep -qxF "$f"; then sources="$sources $f"; fi ;;
    *.h)
      headers="$headers $f"
      user="$(source_including "$f")"
      if [ -n "$user" ]; then sources="$sources $user"; fi ;;
  esac
done
sources="$(printf '%s\n' $sources | sort -u)"
[ -n "$sources" ] || { echo "no changed file the build compiles"; exit 0; }

filter="^$"
for h in $headers; do filter="$filter|$(printf '%s' "$root/$h" | sed 's/[.[\*^$()+?{|]/\\&/g')"; done

echo "clang-tidy on $(printf '%s\n' $sources | wc -l) source(s) changed against $base"
if printf '%s\n' $sources | xargs -P "${JOBS:-4}" -n 1 clang-tidy -p "$build" --quiet --header-filter="$filter"; then
  echo "clang-tidy: nothing found"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
