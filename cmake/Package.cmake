# `cpack -G DEB` (or scripts/package): a Debian package of what `cmake --install` puts in place.
# Its Depends are worked out by dpkg-shlibdeps from the libraries the game links against, plus
# what it opens at run time: the DejaVu fonts and the GL and EGL loaders that libepoxy opens.
set(CPACK_PACKAGE_NAME tarmac-comet)
set(CPACK_PACKAGE_VENDOR "Tarmac Comet developers")
set(CPACK_PACKAGE_CONTACT "Tarmac Comet developers <maintainers@tarmac-comet.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless-highway motorbike game")
set(CPACK_PACKAGE_DESCRIPTION
    "Ride the endless highway through one-way or two-way traffic: overtake, collect coins, fuel
and power-ups, dodge dynamite and burn nitrous. Between runs, buy and upgrade six bikes in
the garage. Keyboard, mouse, touch and gamepad controls, a stereo headset mode, and progress
that is saved at once.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tarmac-comet.example.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
