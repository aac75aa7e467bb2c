#!/bin/sh
# bench_page --open refuses what the page composer's Open refuses: a package
# whose settings part holds a "Bpi" that is no number (the same length, so
# the directory stays sound), or whose picture is no image, is refused with a
# message that names the part and the value, and the folder stays as it was.
# Usage: bench_page_contracts.sh BENCH_FOLDER
set -u
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$bench/bench_page" 300 2 "$work/page" >/dev/null || {
    echo "bench_page failed"
    exit 1
}
sound="$work/page/bench.prp"

# $1 the package's name, $2 the perl expression that damages it, $3 the message expected.
refused() {
    perl -0pe "$2" "$sound" >"$work/$1"
    if cmp -s "$sound" "$work/$1"; then
        echo "$1: the package was not changed"
        failed=1
        return
    fi
    rm -rf "$work/open"
    mkdir "$work/open"
    printf 'earlier' >"$work/open/IntPresent.prt"
    out=$("$bench/bench_page" --open "$work/$1" "$work/open")
    case "$out" in
    "ok=0
File package $work/$1 is damaged: $3"*) ;;
    *)
        echo "$1: $out"
        failed=1
        ;;
    esac
    if [ "$(ls "$work/open")" != IntPresent.prt ] || [ "$(cat "$work/open/IntPresent.prt")" != earlier ]; then
        echo "$1: the folder changed: $(ls "$work/open")"
        failed=1
    fi
}
refused bpi.prp 's/\r\n300\r\n10\r\n10\r\n10\r\n10\r\n190\r\n/\r\nabc\r\n10\r\n10\r\n10\r\n10\r\n190\r\n/' \
    "IntPresent.prt, line 2 (Bpi): 'abc' is not a valid floating point value"
# The JPEG's start of image marker becomes two blanks.
refused picture.prp 's/\xff\xd8\xff/  \xff/' "IntPresent1.jpg, picture 1: "

mkdir "$work/sound"
out=$("$bench/bench_page" --open "$sound" "$work/sound")
case "$out" in
"ok=1"*) ;;
*)
    echo "the sound package: $out"
    failed=1
    ;;
esac
exit $failed
