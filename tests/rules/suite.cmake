# The rules suite plays matches through the field suite's match fixture.
target_sources(rules_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../field/FieldFixture.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/../field/MatchFixture.cpp)
