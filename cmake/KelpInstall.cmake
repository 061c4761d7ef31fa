# Kelp's identity on the desktop and its installation (GNUInstallDirs): the kelp executable beside
# kelp-notes-host, the desktop entry, the AppStream metainfo and the hicolor icon, all under one
# reverse-DNS id; CPack turns the same install into a .deb.
set(KELP_APP_ID "app.kelp.Kelp")
# Who answers for the package, and where people find Kelp: set these for a release.
set(KELP_MAINTAINER "The Kelp developers <maintainers@users.noreply.c-seed-00251cc9.example>" CACHE STRING
    "The package's maintainer, as Name <address>")
set(KELP_HOMEPAGE "https://kelp.example.org" CACHE STRING "Kelp's homepage")
set(KELP_BUGTRACKER "${KELP_HOMEPAGE}/issues" CACHE STRING "Where problems are reported")
set(KELP_SCREENSHOTS_URL "${KELP_HOMEPAGE}/screenshots" CACHE STRING "Where the screenshots of docs/screenshots are served")
string(REGEX REPLACE "^.*<(.*)>.*$" "\\1" KELP_MAINTAINER_EMAIL "${KELP_MAINTAINER}")

# The release notes (packaging/release-notes.txt): a date, then one note a line.
file(STRINGS "${PROJECT_SOURCE_DIR}/packaging/release-notes.txt" kelp_release_lines REGEX "^[^#]")
list(POP_FRONT kelp_release_lines KELP_RELEASE_DATE)
set(KELP_RELEASE_NOTES_XML "")
set(kelp_changelog_notes "")
foreach(note IN LISTS kelp_release_lines)
    string(REPLACE "&" "&amp;" xml_note "${note}")
    string(REPLACE "<" "&lt;" xml_note "${xml_note}")
    string(APPEND KELP_RELEASE_NOTES_XML "          <li>${xml_note}</li>\n")
    string(APPEND kelp_changelog_notes "  * ${note}\n")
endforeach()
string(STRIP "${KELP_RELEASE_NOTES_XML}" KELP_RELEASE_NOTES_XML)

if(TARGET kelp)
    target_compile_definitions(kelp PRIVATE KELP_APP_ID="${KELP_APP_ID}" KELP_VERSION="${PROJECT_VERSION}")

    set(kelp_linux "${PROJECT_SOURCE_DIR}/resources/linux")
    set(KELP_DESKTOP_FILE "${kelp_linux}/${KELP_APP_ID}.desktop")
    set(KELP_METAINFO_FILE "${PROJECT_BINARY_DIR}/${KELP_APP_ID}.metainfo.xml")
    configure_file("${kelp_linux}/${KELP_APP_ID}.metainfo.xml.in" "${KELP_METAINFO_FILE}" @ONLY)

    # The scalable icon: the default colourway of the icon design, coloured here as
    # scripts/make-icons.sh colours the bundled PNGs.
    set(kelp_icon_source "${PROJECT_SOURCE_DIR}/resources/Icons/source")
    file(STRINGS "${kelp_icon_source}/colourways.txt" kelp_colourway REGEX "^Vazir[ \t]")
    string(REGEX MATCHALL "#[0-9A-Fa-f]+" kelp_colours "${kelp_colourway}")
    list(GET kelp_colours 0 kelp_top)
    list(GET kelp_colours 1 kelp_bottom)
    list(GET kelp_colours 2 kelp_ink)
    file(READ "${kelp_icon_source}/icon.svg" kelp_svg)
    string(REPLACE "@TOP@" "${kelp_top}" kelp_svg "${kelp_svg}")
    string(REPLACE "@BOTTOM@" "${kelp_bottom}" kelp_svg "${kelp_svg}")
    string(REPLACE "@INK@" "${kelp_ink}" kelp_svg "${kelp_svg}")
    set(KELP_SCALABLE_ICON "${PROJECT_BINARY_DIR}/${KELP_APP_ID}.svg")
    file(WRITE "${KELP_SCALABLE_ICON}" "${kelp_svg}")

    install(TARGETS kelp RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    install(FILES "${KELP_DESKTOP_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${KELP_METAINFO_FILE}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    install(FILES "${PROJECT_SOURCE_DIR}/resources/Icons/Vazir.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps" RENAME "${KELP_APP_ID}.png")
    install(FILES "${KELP_SCALABLE_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

    # The manual page, the licences (Kelp's and the bundled icon set's, in Debian's copyright format)
    # and the changelog, gzipped as Debian keeps them.
    set(kelp_packaging "${PROJECT_BINARY_DIR}/packaging")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/kelp.1.in" "${kelp_packaging}/kelp.1" @ONLY)
    configure_file("${PROJECT_SOURCE_DIR}/packaging/copyright.in" "${kelp_packaging}/copyright" @ONLY)
    execute_process(COMMAND date -u -R -d "${KELP_RELEASE_DATE} 12:00:00"
        OUTPUT_VARIABLE kelp_changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(WRITE "${kelp_packaging}/changelog/changelog.Debian"
        "kelp (${PROJECT_VERSION}) unstable; urgency=medium\n\n${kelp_changelog_notes}\n"
        " -- ${KELP_MAINTAINER}  ${kelp_changelog_date}\n")
    foreach(page kelp.1 changelog/changelog.Debian)
        get_filename_component(name "${page}" NAME)
        file(ARCHIVE_CREATE OUTPUT "${kelp_packaging}/${name}.gz" PATHS "${kelp_packaging}/${page}"
            FORMAT raw COMPRESSION GZip)
    endforeach()
    install(FILES "${kelp_packaging}/kelp.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
    install(FILES "${kelp_packaging}/copyright" "${kelp_packaging}/changelog.Debian.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/kelp")
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DATADIR}/licenses/kelp")
    install(FILES "${PROJECT_SOURCE_DIR}/resources/symbols/LICENSE"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/licenses/kelp" RENAME "LICENSE.tabler-icons")
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kelp")
set(CPACK_PACKAGE_VENDOR "The Kelp developers")
set(CPACK_PACKAGE_CONTACT "${KELP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KELP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KELP_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kelp keeps notes written in Markdown, organised by inline tags in a sidebar tree beside smart lists, "
    "in one SQLite database; notes can sync two-way with a notes service.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "kelp")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared libraries are found by dpkg-shlibdeps; the platform plugins Qt loads at run time are not.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us, qt6-wayland, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
