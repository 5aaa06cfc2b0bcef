# Shared by the cross toolchain files: makes find_package, find_library and
# pkg-config look in our prefix of statically built libraries (and in the
# target's own sysroot), never in the build machine's /usr.
function(grostan_use_port_prefix target sysroot)
  if(NOT GROSTAN_PORT_PREFIX)
    get_filename_component(repo "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../.." ABSOLUTE)
    set(GROSTAN_PORT_PREFIX "${repo}/build/ports/${target}/prefix")
  endif()
  # try_compile projects read this file again; hand them the prefix.
  set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GROSTAN_PORT_PREFIX PARENT_SCOPE)
  set(GROSTAN_PORT_PREFIX "${GROSTAN_PORT_PREFIX}" PARENT_SCOPE)

  list(APPEND CMAKE_FIND_ROOT_PATH "${GROSTAN_PORT_PREFIX}" ${sysroot})
  set(CMAKE_FIND_ROOT_PATH "${CMAKE_FIND_ROOT_PATH}" PARENT_SCOPE)
  set(CMAKE_PREFIX_PATH "${GROSTAN_PORT_PREFIX}" PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY PARENT_SCOPE)

  # Only our .pc files, and with their private libraries: everything is static.
  set(ENV{PKG_CONFIG_LIBDIR} "${GROSTAN_PORT_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(PKG_CONFIG_ARGN --static CACHE STRING "Static libraries only" FORCE)
endfunction()
