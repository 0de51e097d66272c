# The older-store test writes the SQLite file itself; the damaged-content test runs the desktop
# program.
target_link_libraries(reliability_tests PRIVATE PkgConfig::SQLITE3)
if(TARGET bubblejar)
  add_dependencies(reliability_tests bubblejar)
  target_compile_definitions(reliability_tests PRIVATE BJ_BUBBLEJAR="$<TARGET_FILE:bubblejar>")
endif()
