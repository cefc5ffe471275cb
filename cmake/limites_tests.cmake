# Every test has a time limit, so that a hang fails within minutes with its name, in
# a plain ctest as in a distribution's build. A test that needs longer says so where
# it is registered.
set(RDN2PCX5_LIMITE_TEST 180 CACHE STRING "Default time limit of a test, in seconds")

# Gives the default limit to each test of the calling folder that has none, once the
# folder has been read to its end.
function(rdn2pcx5_limiter_tests)
    cmake_language(DEFER CALL _rdn2pcx5_limiter_tests)
endfunction()

function(_rdn2pcx5_limiter_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} TIMEOUT limite)
        if(NOT limite)
            set_tests_properties(${test} PROPERTIES TIMEOUT ${RDN2PCX5_LIMITE_TEST})
        endif()
    endforeach()
endfunction()
