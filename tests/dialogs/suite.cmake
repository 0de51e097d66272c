# The dialogs are opened on a real match: the HUD suite's match fixture is shared.
target_sources(dialogs_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../hud/HudFixture.cpp)
