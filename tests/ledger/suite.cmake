# The ledger runs the program's own session (the desktop library) in child processes and reads
# the SQLite store with a connection of its own.
target_link_libraries(ledger_tests PRIVATE desktop PkgConfig::SQLITE3)
