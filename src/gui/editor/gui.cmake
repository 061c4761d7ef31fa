# Spell checking in the editor uses Hunspell (libhunspell-dev) and the installed dictionaries.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HUNSPELL REQUIRED IMPORTED_TARGET hunspell)
target_link_libraries(kelp_gui PRIVATE PkgConfig::HUNSPELL)
