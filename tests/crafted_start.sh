#!/usr/bin/env bash
# The real program started over a profile slot or a configuration that holds a crafted value
# behind a UTF-8 byte-order mark: it must keep running, refuse the file (and say so in its
# log) and leave the file as it was. Both starts run side by side, each with a runtime
# folder of its own (one would otherwise hand over to the other as a second start).
#   crafted_start.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
value='@Variant(\\0\\0\\0\\t\\x7f\xc3\xbf\xc3\xbf\xc3\xbf)"\xef\xbb\xbf"'
files="p1.bin apConfig.bin"
declare -A pid before
for file in $files; do
    app="$work/$file"
    mkdir -p "$app" "$work/xdg-$file"
    chmod 700 "$work/xdg-$file"
    cp "$build/q7config" "$build"/libq7*.so "$app/"
    cp -r "$build/modules" "$app/"
    if [ "$file" = p1.bin ]; then
        printf '\xef\xbb\xbf[sensor]\nstage_Q7=%b\n' "$value" > "$app/modules/setting/$file"
    else
        printf '\xef\xbb\xbf[common]\nname=Q7\n[Q7]\ncolorMaxStage=%b\n' "$value" > "$app/modules/setting/$file"
    fi
    before[$file]=$(sha256sum < "$app/modules/setting/$file")
    QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_RUNTIME_DIR="$work/xdg-$file" \
        "$app/q7config" --demo > "$app/log" 2>&1 &
    pid[$file]=$!
done
# Each start is watched until it has refused its file and reached the mouse, and a second
# more (5 s in all at most): a crafted value that breaks the program ends it by then.
began=$SECONDS
for _ in $(seq 40); do
    started=1
    for file in $files; do
        grep -q "Running on the virtual" "$work/$file/log" && grep -q "Settings file refused" \
            "$work/$file/log" || started=0
    done
    [ $started = 1 ] && break
    sleep 0.1
done
sleep 1
for file in $files; do
    app="$work/$file"
    if kill -0 "${pid[$file]}" 2>/dev/null; then
        kill "${pid[$file]}"; wait "${pid[$file]}" 2>/dev/null
        echo "$file: still running after about $((SECONDS - began)) s"
    else
        wait "${pid[$file]}"; echo "$file: the program ended (status $?)"; status=1
    fi
    if ! grep -q "Settings file refused: .*$file" "$app/log"; then
        echo "$file: not refused"; status=1
    fi
    if [ "${before[$file]}" != "$(sha256sum < "$app/modules/setting/$file")" ]; then
        echo "$file: changed"; status=1
    fi
done
exit $status
