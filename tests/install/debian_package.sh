#!/usr/bin/env bash
# debian_package.sh BUILD_DIR: the Debian package CPack makes of the build: its contents, its
# dependencies from the linked libraries, its maintainer scripts, and lintian without errors.
set -uo pipefail
build=$1
source "$(dirname "$0")/common.sh"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$T/package" >"$T/cpack.log" 2>&1 ||
  { cat "$T/cpack.log" >&2; fail "cpack"; finish; }
deb=$(ls "$T"/package/tastix_*.deb)

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
app=com.morvena.Tastix
for file in ./usr/bin/tastix ./usr/bin/tastix-cli ./usr/bin/tastix-sim \
  ./usr/share/tastix/Data/Keyboards/KB64.xml ./usr/share/applications/$app.desktop \
  ./usr/share/tastix/Data/Programs/README \
  ./usr/share/tastix/Translations/tastix_ru.qm \
  ./usr/share/metainfo/$app.metainfo.xml ./usr/share/mime/packages/tastix.xml \
  ./usr/share/icons/hicolor/scalable/apps/$app.svg ./usr/share/man/man1/tastix-cli.1.gz \
  ./usr/share/bash-completion/completions/tastix-cli \
  ./usr/lib/udev/rules.d/70-tastix-keyboards.rules ./usr/share/doc/tastix/copyright; do
  grep -qxF "$file" <<<"$contents" || fail "not in the package: $file"
done
! grep -q '^\./usr/bin/Data' <<<"$contents" || fail "a Data folder beside the packaged programs"

depends=$(dpkg-deb --field "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libxml2 libhidapi-hidraw0 libfuse3-3 libc6; do
  expect_contains "Depends" "$depends" "$library"
done
expect_contains "Recommends" "$(dpkg-deb --field "$deb" Recommends)" "qt6-translations-l10n"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx './postinst' || fail "no postinst"
dpkg-deb --info "$deb" postinst | grep -q 'udevadm control --reload-rules' ||
  fail "postinst does not reload the udev rules"
file "$T/package/_CPack_Packages/Linux/DEB/tastix"*/usr/bin/tastix-cli 2>/dev/null |
  grep -q 'not stripped' && fail "tastix-cli is not stripped"

lintian --fail-on error "$deb" >"$T/lintian.log" 2>&1 ||
  { cat "$T/lintian.log" >&2; fail "lintian found errors"; }
finish
