# grostan-tests.exe: the unit suite cross-compiled, with GoogleTest built from
# Debian's own sources (/usr/src/googletest). Tests that need what only Linux
# has (the generator and its cairo, POSIX processes and signals, xdg-open
# fakes, a loopback server on POSIX sockets) stay out; the Windows seam has
# tests of its own here.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB TEST_SRC CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/windows/*_test.cpp)
set(LINUX_ONLY_TESTS
  data_tool_test.cpp      # POSIX processes, and PNG pictures through cairo
  formats_test.cpp        # limits its memory with setrlimit
  music_tracks_test.cpp   # reads the generator's tracks: the generator is Linux-only
  xm_writer_test.cpp      # the generator's XM writer
  shell_test.cpp          # opens links through an xdg-open fake on PATH
  score_server_test.cpp   # a loopback server on POSIX sockets
  programs_test.cpp)      # runs the build's tools: POSIX processes, for the generator only
foreach(name IN LISTS LINUX_ONLY_TESTS)
  list(REMOVE_ITEM TEST_SRC ${CMAKE_CURRENT_SOURCE_DIR}/${name})
endforeach()
add_executable(grostan-tests ${TEST_SRC} test_support.cpp windows/collection_memory.cpp)
target_link_libraries(grostan-tests PRIVATE grostan_run grostan_mix_render grostan_loudness grostan_system grostan_xm_writer
                      grostan_text grostan_codec grostan_links gtest_main PkgConfig::XMP PkgConfig::JPEG)
# Z: is the build machine's root in every Wine prefix.
target_compile_definitions(grostan-tests PRIVATE GAME_DIR="Z:${GAME_DIR}" TOOLS_DIR="Z:${GAME_DIR}"
                           FIXTURE_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
                           RECORDINGS_DIR="Z:${CMAKE_CURRENT_SOURCE_DIR}/recordings")
