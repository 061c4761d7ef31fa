# The Settings window's symbols (tab icons and the theme cards' appearance marks), beside the
# window's own under ":/symbols/" (resources/symbols/README.md).
set(kelp_settings_symbol_names
    preferences-system preferences-desktop-font preferences-desktop-theme preferences-desktop-icons
    weather-clear-night weather-clear contrast)
list(TRANSFORM kelp_settings_symbol_names PREPEND "${PROJECT_SOURCE_DIR}/resources/symbols/"
    OUTPUT_VARIABLE kelp_settings_symbol_files)
list(TRANSFORM kelp_settings_symbol_files APPEND ".svg")
qt_add_resources(kelp_gui kelp_settings_symbols
    PREFIX "/symbols"
    BASE "${PROJECT_SOURCE_DIR}/resources/symbols"
    FILES ${kelp_settings_symbol_files})
