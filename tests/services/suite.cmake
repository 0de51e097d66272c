# The store tests open the SQLite file directly to see what was committed; the audio tests ask
# the mixer what plays.
target_link_libraries(services_tests PRIVATE PkgConfig::SQLITE3 PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
