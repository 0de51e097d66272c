# The older-store test writes the SQLite file itself; the damaged-content test runs the desktop
# program; the deep-nesting table reads scenarios through the session library.
target_link_libraries(reliability_tests PRIVATE PkgConfig::SQLITE3 session)
if(TARGET bubblejar)
  add_dependencies(reliability_tests bubblejar)
  target_compile_definitions(reliability_tests PRIVATE BJ_BUBBLEJAR="$<TARGET_FILE:bubblejar>")
endif()
