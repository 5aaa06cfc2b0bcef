# Before the package is made from the staged install: the program moves from
# usr/bin to usr/games, where Debian keeps games (on every player's PATH).
# The game still finds its data: it looks in ../share/grostan from its folder.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/grostan"
     "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/grostan")
foreach(program IN LISTS programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(usr "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/grostan")
  file(GLOB rest "${bin}/*")
  if(NOT rest)
    file(REMOVE_RECURSE "${bin}")
  endif()
endforeach()
