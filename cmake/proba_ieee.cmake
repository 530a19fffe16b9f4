# Whether the arithmetic keeps IEEE 754 under the build's flags, found at configure time
# by what the compiled code does: cmake/proba_ieee.cpp, compiled with every flag the
# arithmetic's files get (CMAKE_CXX_FLAGS, those of the build type, zespolone_ieee's),
# and run, under CMAKE_CROSSCOMPILING_EMULATOR in a cross build. clang's -fno-honor-nans
# and -fno-honor-infinities define no macro, and where clang ignores float_control
# (anywhere but x86, POWER and IBM Z) no pragma undoes -fno-signed-zeros or
# -freciprocal-math: the headers cannot refuse those, so this does, naming the effect
# and the flags. A build the headers refuse stops here too, with the header's message.
# The result is kept in the cache for the same compiler, flags and sources.
function(zespolone_proba_ieee)
    set(opcje -ffp-contract=${ZESPOLONE_KONTRAKCJA})
    if(ZESPOLONE_X86_32)
        list(APPEND opcje -msse2 -mfpmath=sse)
    endif()
    list(APPEND opcje ${zespolone_pragmy})
    set(typ ${CMAKE_BUILD_TYPE})
    string(TOUPPER "${typ}" typ_wielkimi)
    file(MD5 ${PROJECT_SOURCE_DIR}/cmake/proba_ieee.cpp md5_proby)
    file(MD5 ${PROJECT_SOURCE_DIR}/src/kompilator.h md5_naglowka)
    set(podpis "${CMAKE_CXX_COMPILER} ${CMAKE_CXX_COMPILER_TARGET} | ${CMAKE_CXX_FLAGS} | ${CMAKE_CXX_FLAGS_${typ_wielkimi}} | ${opcje} | ${CMAKE_EXE_LINKER_FLAGS} | ${md5_proby} ${md5_naglowka}")
    string(STRIP "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${typ_wielkimi}}" flagi)
    if(ZESPOLONE_PROBA_IEEE_ZDANA STREQUAL podpis)
        return()
    endif()

    set(CMAKE_TRY_COMPILE_CONFIGURATION ${typ})  # the flags of the build type, -O3 or -O2
    set(argumenty ${PROJECT_BINARY_DIR}/proba_ieee ${PROJECT_SOURCE_DIR}/cmake/proba_ieee.cpp
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/src"
        COMPILE_DEFINITIONS ${opcje}
        CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
    if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
        try_compile(skompilowana ${argumenty} OUTPUT_VARIABLE kompilacja)
        set(uruchomiona "not run: nothing here runs this target's programs")
    else()
        try_run(wynik skompilowana ${argumenty}
                COMPILE_OUTPUT_VARIABLE kompilacja RUN_OUTPUT_VARIABLE wyjscie)
        set(uruchomiona "${wynik}")
    endif()

    if(NOT skompilowana)
        string(REGEX MATCHALL "[^\n]*error:[^\n]*" bledy "${kompilacja}")
        if(NOT bledy)
            set(bledy "${kompilacja}")
        endif()
        list(REMOVE_DUPLICATES bledy)
        string(REPLACE ";" "\n  " bledy "  ${bledy}")
        message(FATAL_ERROR "the arithmetic cannot be built with these flags "
                "(${flagi}):\n${bledy}")
    elseif(uruchomiona STREQUAL "0")
        set(ZESPOLONE_PROBA_IEEE_ZDANA "${podpis}" CACHE INTERNAL "the flags the arithmetic was checked with")
    elseif(uruchomiona MATCHES "^[0-9]+$")
        string(REGEX REPLACE "([^\n]+)" "  \\1" wyjscie_wciete "${wyjscie}")  # as written, unwrapped
        message(FATAL_ERROR "the arithmetic cannot be built with these flags (${flagi}): "
                "its probe, compiled with them, shows\n${wyjscie_wciete}")
    else()
        message(STATUS "IEEE 754 arithmetic under these flags: not checked (${uruchomiona})")
    endif()
endfunction()
zespolone_proba_ieee()
