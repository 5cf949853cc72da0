# The Debian package, built with `cpack -G DEB` from the install rules. Its
# dependencies are computed from the programs' libraries by dpkg-shlibdeps,
# not listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorviken)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Сорвикен developers")
set(CPACK_PACKAGE_CONTACT ${SORVIKEN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${SORVIKEN_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fix text typed with the wrong keyboard layout")
set(CPACK_PACKAGE_DESCRIPTION
    "Text typed while the wrong keyboard layout was active, Russian words on
the English layout or English words on the Russian one, is converted key by
key into what the same keys give on the other layout: ghbdtn becomes
привет, руддщ becomes hello.
.
Select the mistyped text in any program and run sorviken --fix-selection,
or press the hotkey of sorviken --background (Pause unless chosen
otherwise), and the selection is replaced by its conversion in place, the
clipboard put back as it was: on X11, on wlroots compositors, on KDE
Plasma and, through the GNOME Shell extension of the package, on GNOME. The background program also offers
the fix and the conversion of the clipboard from a tray icon.
.
The package also holds a small Qt window for pasting and converting text,
and the command-line filter sorviken-convert for files, pipes and the
clipboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
