# The data folder a built program reads, laid out as the installed one
# (bin/curbside beside share/curbside/), so a program one folder below the
# build folder finds it without a path baked in.
#
# Each entry of assets/ is linked into it, so edits to the source tree's data
# are seen at once; a new entry re-runs this at the next build. assets/web is
# the sample server's (tools/sampleserver), not the game's. The font is
# not in assets/: it is copied in from Debian's DejaVu package, with its
# licence, and the game reads it from the data folder like any other data.
set(CURBSIDE_DATA_BUILD_DIR ${CMAKE_BINARY_DIR}/${CURBSIDE_DATA_INSTALL_DIR})
# Older build folders had the whole data folder as one link to assets/.
if(IS_SYMLINK ${CURBSIDE_DATA_BUILD_DIR})
  file(REMOVE ${CURBSIDE_DATA_BUILD_DIR})
endif()
file(MAKE_DIRECTORY ${CURBSIDE_DATA_BUILD_DIR})
file(GLOB curbside_asset_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/assets/*)
list(REMOVE_ITEM curbside_asset_entries web)
foreach(entry ${curbside_asset_entries})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets/${entry} ${CURBSIDE_DATA_BUILD_DIR}/${entry}
    SYMBOLIC)
endforeach()

# The font files the interface draws with (platform/ui Text's font names).
set(CURBSIDE_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
find_path(CURBSIDE_FONT_SOURCE_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
  DOC "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf (Debian: fonts-dejavu-core)")
find_file(CURBSIDE_FONT_LICENSE copyright PATHS /usr/share/doc/fonts-dejavu-core NO_DEFAULT_PATH
  DOC "The DejaVu fonts' licence (Debian: /usr/share/doc/fonts-dejavu-core/copyright)")
if(NOT CURBSIDE_FONT_SOURCE_DIR OR NOT CURBSIDE_FONT_LICENSE)
  message(FATAL_ERROR "The game's font, DejaVu Sans, was not found: install the Debian package "
    "fonts-dejavu-core (./scripts/install-deps.sh does), or set CURBSIDE_FONT_SOURCE_DIR and "
    "CURBSIDE_FONT_LICENSE.")
endif()
set(CURBSIDE_FONT_FILES)
foreach(font ${CURBSIDE_FONTS})
  list(APPEND CURBSIDE_FONT_FILES ${CURBSIDE_FONT_SOURCE_DIR}/${font})
endforeach()
file(COPY ${CURBSIDE_FONT_FILES} DESTINATION ${CURBSIDE_DATA_BUILD_DIR}/fonts)
configure_file(${CURBSIDE_FONT_LICENSE} ${CURBSIDE_DATA_BUILD_DIR}/fonts/LICENSE.DejaVu COPYONLY)

# The window's icon: the 128-pixel rendering of the desktop icon.
set(CURBSIDE_WINDOW_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/128/curbside.png)
configure_file(${CURBSIDE_WINDOW_ICON} ${CURBSIDE_DATA_BUILD_DIR}/icons/curbside.png COPYONLY)
