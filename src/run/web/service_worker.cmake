# Writes the service worker (grostan-sw.js) of a web build: the template with
# each published file's SHA-256 and the build's version, a digest of them all.
# The file is rewritten only when that changes, so the browser sees a new
# worker exactly when the game's files changed.
# FILES are kept at install; LATER (another language's pictures) only once a
# page of that language has asked for them.
#   cmake -D DIR=<web folder> -D TEMPLATE=<service_worker.js> -D "FILES=a;b;..." [-D "LATER=c;..."]
#         -P service_worker.cmake
set(all "")
function(hashes out names)
  set(entries "")
  foreach(name IN LISTS names)
    file(SHA256 "${DIR}/${name}" sum)
    string(APPEND entries "\"${name}\": \"${sum}\", ")
    set(all "${all}${name}=${sum}\n" PARENT_SCOPE)
    set(all "${all}${name}=${sum}\n")
  endforeach()
  string(REGEX REPLACE ", $" "" entries "${entries}")
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()
hashes(GROSTAN_WEB_FILES "${FILES}")
hashes(GROSTAN_WEB_LATER "${LATER}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 GROSTAN_WEB_VERSION)
configure_file("${TEMPLATE}" "${DIR}/grostan-sw.js" @ONLY)
