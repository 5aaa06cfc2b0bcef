# Both sides of the web host name the same event kinds: every K.NAME in the
# page's side (web_host.js) is in the list of web_events.h, and every kind of
# that list is queued somewhere.
#   cmake -DHEADER=web_events.h -DLIBRARY=web_host.js -DSTAMP=file -P check_web_events.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${HEADER} header)
string(REGEX MATCHALL "KIND\\(([A-Za-z]+)\\)" listed "${header}")
string(REGEX REPLACE "KIND\\(([A-Za-z]+)\\)" "\\1" listed "${listed}")
if(NOT listed)
  message(FATAL_ERROR "${HEADER}: no event kinds listed")
endif()

file(READ ${LIBRARY} library)
string(REGEX MATCHALL "[^A-Za-z0-9_.]K\\.[A-Za-z]+" named "${library}")
string(REGEX REPLACE "[^;]*\\.([A-Za-z]+)" "\\1" named "${named}")
list(REMOVE_DUPLICATES named)

foreach(kind IN LISTS named)
  if(NOT kind IN_LIST listed)
    message(FATAL_ERROR "${LIBRARY} queues the event kind ${kind}, which ${HEADER} does not list")
  endif()
endforeach()
foreach(kind IN LISTS listed)
  if(NOT kind IN_LIST named)
    message(FATAL_ERROR "${HEADER} lists the event kind ${kind}, which ${LIBRARY} never queues")
  endif()
endforeach()
file(WRITE ${STAMP} "${listed}\n")
