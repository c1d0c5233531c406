# The Debian package, made by CPack from the same install rules as "cmake --install", so the
# package and an installed tree never differ. scripts/package builds it.
set(TASTIX_PACKAGE_CONTACT "Morvena <support@morvena.com>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")

set(CPACK_PACKAGE_NAME tastix)
set(CPACK_PACKAGE_VENDOR Morvena)
set(CPACK_PACKAGE_CONTACT ${TASTIX_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "key layout editor for programmable POS keyboards")
set(CPACK_PACKAGE_DESCRIPTION
    "Tastix designs, checks, saves, prints and writes the key layouts of\n"
    "programmable point-of-sale keyboards: keys on a grid mirroring the key\n"
    "matrix, up to four layers, macros of scan codes, layer-switch keys, the\n"
    "magnetic stripe reader, key lock, iButton reader and scroll wheel. It writes\n"
    "layouts into keyboards over USB HID or PS/2, reads them back, dumps and\n"
    "restores memory and updates firmware. tastix-cli does the same from\n"
    "scripts, on many keyboards at once.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Packaged outside the upstream source: a Debian revision, as the change log's entry names it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform, image format and SVG plugins at run time, so no linked library
# names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
# tastix-sim serves its nodes through FUSE; the toolbars take their icons from the theme; Qt's
# own dialogs (files, printing, message box buttons) speak the user's language with Qt's
# translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fuse3, breeze-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
                                       ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
