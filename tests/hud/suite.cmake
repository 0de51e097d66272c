# One end-of-match test writes the store's file as another program would, through SQLite.
target_link_libraries(hud_tests PRIVATE PkgConfig::SQLITE3)
