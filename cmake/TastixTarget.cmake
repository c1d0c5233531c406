# Settings every target of our own shares: strict warnings, src/ as include root.
function(tastix_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                 QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
endfunction()

# One static library per source folder: tastix_add_library(model SOURCES ... LINKS ...)
function(tastix_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(tastix_${name} STATIC ${ARG_SOURCES})
    target_include_directories(tastix_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src
                                                     ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(tastix_${name} PUBLIC ${ARG_LINKS})
    tastix_target_defaults(tastix_${name})
endfunction()

# One GoogleTest executable per tested folder, registered with CTest under a label.
function(tastix_add_gtest name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LINKS" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE TASTIX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                               TASTIX_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
    tastix_target_defaults(${name})
    gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()
