# Drives the desktop program's editor window under Xvfb with xdotool.
target_link_libraries(editor_window_tests PRIVATE level_editor)
add_dependencies(editor_window_tests bubblejar)
target_compile_definitions(editor_window_tests PRIVATE
  BJ_BUBBLEJAR="$<TARGET_FILE:bubblejar>"
  BJ_EDITOR_SHOT_DIR="${CMAKE_BINARY_DIR}/editor-window-shots")
