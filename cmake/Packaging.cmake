# `cpack -G DEB` in a build folder makes a Debian package of what
# `cmake --install` puts there (packaging/build-deb.sh configures a build in
# Debian's games layout for it and checks the result with lintian).
set(CPACK_PACKAGE_NAME curbside)
set(CPACK_PACKAGE_VENDOR "Curbside developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D driving and parking game")
set(CPACK_PACKAGE_DESCRIPTION
  "Curbside is a single-player 3D driving and parking game. Each of its ten
levels is driven against a countdown clock: watch the fuel, pass the
checkpoints, grab fuel cans, keep clear of the hurdles and finish at the
flag or rest all four wheels in the parking bay. Finished levels pay stars
and cash, and cash buys faster cars. An endless mode with boss sections
and a mission mode of taxi jobs complete it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CURBSIDE_PACKAGE_MAINTAINER "Curbside developers <curbside-developers@users.noreply.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CURBSIDE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font is data, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CURBSIDE_SYSTEM_FONTS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
