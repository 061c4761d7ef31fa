# Kelp's identity on the desktop and its installation (GNUInstallDirs): the kelp executable beside
# kelp-notes-host, the desktop entry, the AppStream metainfo and the hicolor icon, all under one
# reverse-DNS id; CPack turns the same install into a .deb.
set(KELP_APP_ID "app.kelp.Kelp")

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
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kelp")
set(CPACK_PACKAGE_VENDOR "The Kelp developers")
set(CPACK_PACKAGE_CONTACT "The Kelp developers <kelp@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kelp keeps notes written in Markdown, organised by inline tags in a sidebar tree beside smart lists, "
    "in one SQLite database; notes can sync two-way with a notes service.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "kelp")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "editors")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us")
set(CPACK_STRIP_FILES ON)
include(CPack)
