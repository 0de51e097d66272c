# The window run drives the desktop program's session in-process under a virtual X display.
target_link_libraries(window_tests PRIVATE desktop autoplay_bot)
