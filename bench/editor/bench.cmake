# The level editor's estimate: bubblejar-sim games on worker threads while the editor's field
# frames go on.
target_link_libraries(editor_bench PRIVATE level_editor_window PkgConfig::SDL2)
add_dependencies(editor_bench bubblejar-sim)
target_compile_definitions(editor_bench PRIVATE BJ_SIM_PROGRAM="$<TARGET_FILE:bubblejar-sim>")
