# The window's symbols: Tabler SVGs under freedesktop-style names (resources/symbols/README.md),
# as resources under ":/symbols/".
set(kelp_symbol_names
    text-x-generic mail-folder-inbox checkbox-checked x-office-calendar view-pin view-pin-filled
    folder-archive user-trash tag edit-find document-new dialog-information view-more mail-attachment
    cloud cloud-synced cloud-offline cloud-error view-refresh)
list(TRANSFORM kelp_symbol_names PREPEND "${PROJECT_SOURCE_DIR}/resources/symbols/" OUTPUT_VARIABLE kelp_symbol_files)
list(TRANSFORM kelp_symbol_files APPEND ".svg")
qt_add_resources(kelp_gui kelp_symbols
    PREFIX "/symbols"
    BASE "${PROJECT_SOURCE_DIR}/resources/symbols"
    FILES ${kelp_symbol_files})
