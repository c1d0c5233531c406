#!/usr/bin/env bash
# install_tree.sh BUILD_DIR VERSION: "cmake --install" into a temporary prefix; the programs run
# from there on the installed data; desktop entry, AppStream file, MIME types, manual pages and
# the shell completion are checked with the tools the desktop and Debian check them with.
set -uo pipefail
build=$1 version=$2
source "$(dirname "$0")/common.sh"
prefix=$T/prefix
cmake --install "$build" --prefix "$prefix" >"$T/install.log" 2>&1 ||
  { cat "$T/install.log" >&2; fail "cmake --install"; finish; }

app=com.morvena.Tastix
for file in bin/tastix bin/tastix-cli bin/tastix-sim \
  share/tastix/Data/Keyboards/KB64.xml share/tastix/Data/Keydefs/Keydefs.xml \
  share/tastix/Data/Programs/README \
  share/tastix/Translations/tastix_ru.qm \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/mime/packages/tastix.xml \
  share/icons/hicolor/scalable/apps/$app.svg share/icons/hicolor/48x48/apps/$app.png \
  share/icons/hicolor/256x256/apps/$app.png share/man/man1/tastix.1.gz \
  share/man/man1/tastix-cli.1.gz share/man/man1/tastix-sim.1.gz \
  share/bash-completion/completions/tastix-cli lib/udev/rules.d/70-tastix-keyboards.rules \
  share/doc/tastix/copyright share/doc/tastix/changelog.Debian.gz; do
  [ -e "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/share/tastix/Driver/install" ] || [ ! -d "$(dirname "$0")/../../data/Driver" ] ||
  fail "Driver scripts not installed executable"

# The installed programs find the installed data (no Data folder beside them).
[ ! -e "$prefix/bin/Data" ] || fail "a Data folder beside the installed programs"
models=$("$prefix/bin/tastix-cli" models --json 2>&1); expect_code "installed tastix-cli models" 0 $?
shipped=$(ls "$(dirname "$0")/../../data/Keyboards" | wc -l)
listed=$(grep -c '"modelId"' <<<"$models")
[ "$listed" -eq "$shipped" ] || fail "installed tastix-cli models lists $listed models, $shipped shipped"
out=$("$prefix/bin/tastix-cli" --version); expect_contains "installed tastix-cli --version" "$out" "$version"
QT_QPA_PLATFORM=offscreen "$prefix/bin/tastix" --quit-when-shown >"$T/window.out" 2>&1
expect_code "installed tastix starts offscreen" 0 $?

# Desktop entry, AppStream file and MIME types as the desktop reads them.
out=$(desktop-file-validate "$prefix/share/applications/$app.desktop" 2>&1)
expect_code "desktop-file-validate" 0 $?
[[ $out != *error* ]] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" 2>&1)
expect_code "appstreamcli validate: $out" 0 $?
grep -q "^MimeType=application/x-tastix-layout+xml;application/x-tastix-layout-image;" \
  "$prefix/share/applications/$app.desktop" || fail "desktop entry lacks the layout MIME types"
out=$(XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" update-mime-database "$prefix/share/mime" 2>&1)
expect_code "update-mime-database" 0 $?
[ -z "$out" ] || fail "update-mime-database: $out"
grep -q "application/x-tastix-layout+xml" "$prefix/share/mime/types" ||
  fail "the MIME database lacks the layout type"

# Manual pages render without warnings.
for page in tastix tastix-cli tastix-sim; do
  out=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "man $page: $out"
  man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -q "$version" ||
    fail "man $page does not name version $version"
done

# The completion, loaded in bash as bash-completion loads it, asked for "tastix-cli wr<TAB>".
complete_line() {
  PATH="$prefix/bin:$PATH" bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1/share/bash-completion/completions/tastix-cli"
    COMP_LINE=$2; COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _tastix_cli tastix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    echo "${COMPREPLY[*]}"' bash "$prefix" "$1"
}
out=$(complete_line "tastix-cli wr")
[ "$out" = "write-layout write-memory write-firmware" ] || fail "tastix-cli wr<TAB>: \"$out\""
out=$(complete_line "tastix-cli write-layout shop.xml --no-")
[ "$out" = "--no-backup --no-verify" ] || fail "write-layout --no-<TAB>: \"$out\""
out=$(complete_line "tastix-cli info --device ")
expect_contains "info --device <TAB>" "$out" "1 ps2 sim sim:"
out=$(complete_line "tastix-cli convert a.xml b.bin --to bin")
[ "$out" = "bin30 bin28 bin13" ] || fail "convert --to bin<TAB>: \"$out\""
finish
