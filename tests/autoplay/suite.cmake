# The player models play fixture levels through the headless matches of the autoplay library.
target_link_libraries(autoplay_tests PRIVATE autoplay)
