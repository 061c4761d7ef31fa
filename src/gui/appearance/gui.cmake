# The app icon choices, one PNG per choice name, as resources under ":/Icons/".
set(kelp_icon_names Vazir Cobalt Berry Blush Mango Sun Lime Jade Lagoon Glacier Grape Graphite)
list(TRANSFORM kelp_icon_names PREPEND "${PROJECT_SOURCE_DIR}/resources/Icons/" OUTPUT_VARIABLE kelp_icon_files)
list(TRANSFORM kelp_icon_files APPEND ".png")
qt_add_resources(kelp_gui kelp_app_icons
    PREFIX "/Icons"
    BASE "${PROJECT_SOURCE_DIR}/resources/Icons"
    FILES ${kelp_icon_files})
