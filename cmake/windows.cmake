# The 64-bit Windows build, cross-compiled with mingw-w64.
# One self-contained grostan.exe: the C and C++ runtimes and winpthread are
# linked in, so the unpacked zip runs with no DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
# No debug information and no assertions: the port is a release build.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The native build whose generator drew the data and draws the icon.
set(GROSTAN_NATIVE_GEN "" CACHE FILEPATH "grostan-gen of a native build (draws the Windows icon)")
