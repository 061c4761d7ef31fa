# Warnings and definitions shared by every Kelp target.
add_library(kelp_compile_options INTERFACE)
target_compile_options(kelp_compile_options INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast
    $<$<BOOL:${KELP_WERROR}>:-Werror>)
target_compile_definitions(kelp_compile_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_FOREACH QT_NO_KEYWORDS
    QT_NO_CONTEXTLESS_CONNECT)

# Adds every *.cpp under the given folders (relative to the current source dir) to a target.
# Sub-folders pick their files up without touching a shared list.
function(kelp_glob_sources target)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
            "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
        target_sources(${target} PRIVATE ${found})
    endforeach()
endfunction()

# Fails the configure step when a target links anything outside the allowed list.
function(kelp_enforce_link_list target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
        if(NOT lib IN_LIST ARGN)
            message(FATAL_ERROR "${target} may not link ${lib}; allowed: ${ARGN}")
        endif()
    endforeach()
endfunction()

# Adds every sub-folder holding a CMakeLists.txt, so new test and benchmark folders join by themselves.
function(kelp_add_subdirectories_with_lists)
    file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
            add_subdirectory("${child}")
        endif()
    endforeach()
endfunction()
