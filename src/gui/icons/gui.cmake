# The window's symbols: Tabler SVGs under freedesktop-style names (resources/symbols/README.md),
# as resources under ":/symbols/". Every SVG in the folder is bundled.
file(GLOB kelp_symbol_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/symbols/*.svg")
qt_add_resources(kelp_gui kelp_symbols
    PREFIX "/symbols"
    BASE "${PROJECT_SOURCE_DIR}/resources/symbols"
    FILES ${kelp_symbol_files})
