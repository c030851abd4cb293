#!/bin/sh
# Text from outside (server replies, save files, settings, layouts, configuration documents) becomes a JSON
# value only through jsontext::parse (platform/jsontext/JsonText.h), which limits the nesting and turns every
# fault of the JSON library into a value. A reader built anywhere else brings the library's own limits back,
# and with them its exceptions: a reply nested 1200 brackets deep throws out of the handler that read it.
# This check fails when game, platform or host code outside platform/jsontext builds a JSON reader of its own.
#
# The one other reader is the skeleton runtime's vectorised one, kept for its speed on the stick fighter's
# skeleton documents: it allocates its nesting limit up front and answers every fault with an error code.
#
# Usage: scripts/check-json-readers.sh [root]   (root defaults to the repository). Prints one line per
# reader found and exits 1 when there is any.
set -eu
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

folders="core records fighter battle hub screens platform host"

# Files allowed a reader of their own, with the reason.
allowed="
platform/jsontext/JsonText.cpp          the one entry: the JSON library's reader behind the fast strict one
platform/jsontext/StrictJsonReader.cpp  the one entry's fast strict reader
platform/jsontext/StrictJsonReader.h    the one entry's fast strict reader
platform/skeleton/SkeletonData.cpp      the skeleton documents' vectorised reader, depth-limited, no throw
"

# What building a reader looks like: the JSON library's readers, their factory call and its stream parse, the
# old reader's feature set, the vectorised library's parsers, and a using-directive that would let any of
# them go by an unqualified name.
pattern='Json::Reader|Json::OurReader|Json::Features|CharReaderBuilder|Json::CharReader|newCharReader|parseFromStream|simdjson::|dom::parser|ondemand::parser|using namespace Json'

cd "$root"
dirs=""
for folder in $folders; do [ -d "$folder" ] && dirs="$dirs $folder"; done
[ -n "$dirs" ] || exit 0

# shellcheck disable=SC2086
grep -rnE "$pattern" $dirs --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' |
    awk -v allowed="$allowed" -v pattern="$pattern" '
    BEGIN {
        n = split(allowed, lines, "\n")
        for (i = 1; i <= n; i++) if (split(lines[i], w, " ") > 0) ok[w[1]] = 1
        bad = 0
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        lineNo = rest; sub(/:.*/, "", lineNo)
        code = substr(rest, length(lineNo) + 2)
        if (file in ok) next
        # A mention in a comment builds nothing.
        sub(/\/\/.*/, "", code)
        if (code !~ pattern) next
        printf "%s:%s: reads JSON outside jsontext::parse\n", file, lineNo
        bad = 1
    }
    END { exit bad }'
