# The manual page, and the .deb as a user gets it. The .deb is built from the static
# program only, which is the one shipped; the .zip is checked under Wine (scripts/wine.sh).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()
set(pakiety Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/pakiety.py)

add_test(NAME strona_man COMMAND ${pakiety} man ${PROJECT_BINARY_DIR})
set_tests_properties(strona_man PROPERTIES TIMEOUT 60)

if(ZESPOLONE_STATIC)
    set(katalog ${CMAKE_CURRENT_BINARY_DIR}/pakiety)
    add_test(NAME pakiet_deb_cpack COMMAND ${pakiety} cpack ${PROJECT_BINARY_DIR} ${katalog})
    add_test(NAME pakiet_deb COMMAND ${pakiety} deb ${PROJECT_BINARY_DIR} ${katalog})
    add_test(NAME pakiet_deb_lintian COMMAND ${pakiety} lintian ${PROJECT_BINARY_DIR} ${katalog})
    set_tests_properties(pakiet_deb_cpack PROPERTIES FIXTURES_SETUP pakiet_deb TIMEOUT 120)
    set_tests_properties(pakiet_deb pakiet_deb_lintian PROPERTIES FIXTURES_REQUIRED pakiet_deb TIMEOUT 120)
endif()
