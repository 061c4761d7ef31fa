# Installs the build into a fresh prefix and checks that everything a desktop needs is in place under
# one id: both programs, the desktop entry, the metainfo and the icons; the installed entry and
# metainfo validate.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

include(GNUInstallDirs)
set(expected
    "${CMAKE_INSTALL_BINDIR}/kelp"
    "${CMAKE_INSTALL_BINDIR}/kelp-notes-host"
    "${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop"
    "${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps/${APP_ID}.png"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
    "${CMAKE_INSTALL_MANDIR}/man1/kelp.1.gz"
    "${CMAKE_INSTALL_DATADIR}/doc/kelp/copyright"
    "${CMAKE_INSTALL_DATADIR}/doc/kelp/changelog.Debian.gz"
    "${CMAKE_INSTALL_DATADIR}/licenses/kelp/LICENSE"
    "${CMAKE_INSTALL_DATADIR}/licenses/kelp/LICENSE.tabler-icons")
foreach(file IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
foreach(program kelp kelp-notes-host)
    execute_process(COMMAND test -x "${PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "not executable: ${program}")
    endif()
endforeach()

file(READ "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop" entry)
if(NOT entry MATCHES "\nIcon=${APP_ID}\n" OR NOT entry MATCHES "\nExec=kelp[ \n]")
    message(FATAL_ERROR "the desktop entry does not name the icon ${APP_ID} and the kelp program")
endif()
file(READ "${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<id>${APP_ID}</id>" OR NOT metainfo MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop<")
    message(FATAL_ERROR "the metainfo does not carry the id ${APP_ID}")
endif()
# A free licence, a homepage, screenshots and the notes of this release.
foreach(part "<project_license>MIT</project_license>" "<url type=\"homepage\">" "<screenshot type=\"default\">"
        "<release version=\"[0-9.]+\" date=\"[0-9-]+\">[ \n]*<description>[ \n]*<ul>[ \n]*<li>")
    if(NOT metainfo MATCHES "${part}")
        message(FATAL_ERROR "the metainfo lacks ${part}")
    endif()
endforeach()

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop"
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed desktop entry does not validate")
endif()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
    "${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed metainfo does not validate")
endif()
