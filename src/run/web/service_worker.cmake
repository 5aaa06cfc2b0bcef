# Writes the service worker (grostan-sw.js) of a web build: the template with
# each published file's SHA-256 and the build's version, a digest of them all.
# The file is rewritten only when that changes, so the browser sees a new
# worker exactly when the game's files changed.
#   cmake -D DIR=<web folder> -D TEMPLATE=<service_worker.js> -D "FILES=a;b;..." -P service_worker.cmake
set(entries "")
set(all "")
foreach(name IN LISTS FILES)
  file(SHA256 "${DIR}/${name}" sum)
  string(APPEND entries "\"${name}\": \"${sum}\", ")
  string(APPEND all "${name}=${sum}\n")
endforeach()
string(REGEX REPLACE ", $" "" GROSTAN_WEB_FILES "${entries}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 GROSTAN_WEB_VERSION)
configure_file("${TEMPLATE}" "${DIR}/grostan-sw.js" @ONLY)
