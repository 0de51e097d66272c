# The end-to-end test runs the desktop program itself.
if(TARGET bubblejar)
  add_dependencies(e2e_tests bubblejar)
  target_compile_definitions(e2e_tests PRIVATE BJ_PROGRAM="$<TARGET_FILE:bubblejar>")
endif()
