# What `cmake --install` puts beside the program (src/CMakeLists.txt installs it into bin/), and the
# Debian package that cpack makes of the same tree under /usr. The program finds its data at
# ../share/zentri-alto/data from its own folder.
set(ZENTRI_APP_ID example.hollin.ZentriAlto)
set(ZENTRI_MAINTAINER "Hollin <packages@hollin.example>")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data DESTINATION share/zentri-alto)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZENTRI_APP_ID}.desktop DESTINATION share/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor DESTINATION share/icons)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${ZENTRI_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${ZENTRI_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${ZENTRI_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/EMOJI_LICENSE
        DESTINATION share/doc/zentri-alto)
install(FILES ${PROJECT_SOURCE_DIR}/data/fonts/LICENSE DESTINATION share/doc/zentri-alto RENAME FONTS_LICENSE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentri-alto)
set(CPACK_PACKAGE_VENDOR Hollin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZENTRI_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game of elements and their reactions")
# Lines of the long description as they stand in the package (under 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Zentri Alto starts the player with a few basic elements to combine two at"
  "a time. A pair that reacts opens new elements, sorted into groups, and"
  "those meet the others in turn, episode by episode."
  "Hints, an encyclopedia of what was found, artifacts, puzzles and"
  "achievements come around that core; every player keeps a profile of their"
  "own, in English or German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZENTRI_MAINTAINER})
# The libraries come from what the program links; the fonts travel in data/. Links open with xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
include(CPack)
