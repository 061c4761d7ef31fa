# Generated sources and resources of kelp_core: each folder may add a resources.cmake fragment.
file(GLOB _kelp_core_resource_fragments "${CMAKE_CURRENT_SOURCE_DIR}/core/*/resources.cmake")
list(SORT _kelp_core_resource_fragments)
foreach(_fragment IN LISTS _kelp_core_resource_fragments)
    include("${_fragment}")
endforeach()
