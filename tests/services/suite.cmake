# The store tests open the SQLite file directly to see what was committed.
target_link_libraries(services_tests PRIVATE PkgConfig::SQLITE3)
