# Run at the end of an install: adds what this install wrote to the list of
# its prefix (GROSTAN_UNINSTALL_LISTS/<md5 of the prefix>.txt, first line
# "prefix=..."). A staging install for a package is not an install.
if(NOT "$ENV{DESTDIR}" STREQUAL "" OR CMAKE_INSTALL_PREFIX MATCHES "/_CPack_Packages/")
  return()
endif()
string(MD5 key "${CMAKE_INSTALL_PREFIX}")
set(list_file "${GROSTAN_UNINSTALL_LISTS}/${key}.txt")
set(files)
if(EXISTS "${list_file}")
  file(STRINGS "${list_file}" files)
  list(REMOVE_AT files 0)
endif()
list(APPEND files ${CMAKE_INSTALL_MANIFEST_FILES})
list(REMOVE_DUPLICATES files)
list(JOIN files "\n" lines)
file(WRITE "${list_file}" "prefix=${CMAKE_INSTALL_PREFIX}\n${lines}\n")
