# Install rules and packages: `cmake --install` into a prefix, and with CPack a .deb on
# Linux or a .zip from the Windows build, both named with the project's version.
include(GNUInstallDirs)

# LLVM 14's llvm-strip, which a clang build finds first, fails on a static program
# ("not a symbol table"); binutils' strip, where there is one, does the stripping.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_program(ZESPOLONE_GNU_STRIP NAMES strip)
    if(ZESPOLONE_GNU_STRIP)
        set(CMAKE_STRIP ${ZESPOLONE_GNU_STRIP})
    endif()
endif()

install(TARGETS zespolone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(CPACK_PACKAGE_VENDOR "The zespolone authors")
# The project has no public address or homepage yet: the maintainer's address is a
# placeholder, and the description says so, and there is no Homepage field.
set(CPACK_PACKAGE_CONTACT "zespolone maintainers <maintainers@zespolone.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console calculator for complex numbers kept in ten slots")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps ten complex numbers in slots 0 to 9, prints them all as a table on
every turn and works on them from a seven-entry menu: enter a number, add,
subtract, multiply, divide, and print a number in exponential form. Products,
quotients, moduli and arguments are correctly rounded. Its texts are Polish, in
plain ASCII, and it reads a decimal comma as Polish writes it.
.
The maintainer address above is a placeholder, not a mailbox: the project has no
public address or homepage yet.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # Windows keeps no common place for documentation or manual pages: the README and
    # the licence go next to the .exe, as .txt files with Windows line ends.
    foreach(tekst README.md LICENSE)
        get_filename_component(nazwa ${tekst} NAME_WE)
        file(READ ${PROJECT_SOURCE_DIR}/${tekst} tresc)
        string(REPLACE "\n" "\r\n" tresc "${tresc}")
        file(WRITE ${PROJECT_BINARY_DIR}/${nazwa}.txt "${tresc}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${tekst})
        install(FILES ${PROJECT_BINARY_DIR}/${nazwa}.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
    endforeach()
    set(CPACK_GENERATOR ZIP)
else()
    # A stripped install (the package's, or --strip) drops the compiler's notes too.
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:zespolone>\")
    endif()")

    # The manual page and the changelog go compressed, as Debian keeps them; man reads
    # the page either way. -n leaves the time out, so the same text packs the same.
    set(zgzipowane "")
    foreach(plik zespolone.1 pakiet/changelog)
        get_filename_component(nazwa ${plik} NAME)
        add_custom_command(OUTPUT ${nazwa}.gz
                           COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${plik} > ${nazwa}.gz
                           DEPENDS ${PROJECT_SOURCE_DIR}/${plik} VERBATIM)
        list(APPEND zgzipowane ${PROJECT_BINARY_DIR}/${nazwa}.gz)
    endforeach()
    add_custom_target(zespolone_dokumentacja ALL DEPENDS ${zgzipowane})
    install(FILES ${PROJECT_BINARY_DIR}/zespolone.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licencja)

    # The .deb carries the licence under the name Debian looks for instead, the
    # changelog, and the word to lintian that the static link is meant.
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
            COMPONENT deb EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
            COMPONENT deb EXCLUDE_FROM_ALL)
    install(FILES pakiet/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
            RENAME zespolone COMPONENT deb EXCLUDE_FROM_ALL)
    set(CPACK_COMPONENTS_ALL Unspecified deb)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)  # one package, of those two

    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION math)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
