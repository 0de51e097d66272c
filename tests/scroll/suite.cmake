# The scroll and aim-line tests run real matches through the field suite's match fixture.
target_sources(scroll_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/field/FieldFixture.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/field/MatchFixture.cpp)
