# The end-to-end test runs the desktop program itself and reads its screenshots.
if(TARGET bubblejar)
  add_dependencies(e2e_tests bubblejar)
  target_compile_definitions(e2e_tests PRIVATE BJ_PROGRAM="$<TARGET_FILE:bubblejar>")
  target_link_libraries(e2e_tests PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
endif()
