# The scripted runs are tested through the programs themselves.
if(TARGET bubblejar AND TARGET bubblejar-sim)
  add_dependencies(scripted_tests bubblejar bubblejar-sim)
  target_compile_definitions(scripted_tests PRIVATE
    BJ_PROGRAM="$<TARGET_FILE:bubblejar>" BJ_SIM_PROGRAM="$<TARGET_FILE:bubblejar-sim>")
  target_link_libraries(scripted_tests PRIVATE autoplay)
endif()
