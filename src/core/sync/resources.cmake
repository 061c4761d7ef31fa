# The built-in automation script: resources/scripts/notes_ops.js compiled into kelp_core as a string,
# so the bridge can write it to the data folder and compare it with what is there.
set(_kelp_notes_ops "${PROJECT_SOURCE_DIR}/resources/scripts/notes_ops.js")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kelp_notes_ops}")
file(READ "${_kelp_notes_ops}" KELP_NOTES_OPS_SCRIPT)
if(KELP_NOTES_OPS_SCRIPT MATCHES "\\)kelp_notes_ops\"")
    message(FATAL_ERROR "notes_ops.js may not contain the raw-string delimiter )kelp_notes_ops\"")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/notesopsscript.cpp.in"
    "${CMAKE_CURRENT_BINARY_DIR}/generated/notesopsscript.cpp" @ONLY)
target_sources(kelp_core PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated/notesopsscript.cpp")
