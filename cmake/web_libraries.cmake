# libxmp and libjpeg-turbo for the web build, compiled straight from their
# Debian source packages (scripts/ports/fetch-sources.sh unpacks them) as
# part of this build: their own configure steps run hundreds of emcc checks,
# which cost minutes, for answers that are fixed for WebAssembly. They stand
# in for the desktop's pkg-config targets, so the rest of the build is the same.
set(GROSTAN_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build/ports/src" CACHE PATH
    "Unpacked Debian sources of libxmp and libjpeg-turbo")
foreach(lib libxmp libjpeg-turbo)
  if(NOT EXISTS "${GROSTAN_WEB_SOURCES}/${lib}")
    message(FATAL_ERROR "no ${lib} source in ${GROSTAN_WEB_SOURCES}: run scripts/ports/fetch-sources.sh libxmp libjpeg-turbo")
  endif()
endforeach()

# --- libxmp: the player and the module loaders, without depackers or ProWizard.
set(XMP_DIR "${GROSTAN_WEB_SOURCES}/libxmp")
file(GLOB XMP_SOURCES "${XMP_DIR}/src/*.c" "${XMP_DIR}/src/loaders/*.c")
list(FILTER XMP_SOURCES EXCLUDE REGEX "/(win32|mkstemp)\\.c$")
add_library(web_xmp STATIC ${XMP_SOURCES})
target_include_directories(web_xmp PUBLIC "${XMP_DIR}/include" PRIVATE "${XMP_DIR}/src")
target_compile_definitions(web_xmp PRIVATE BUILDING_STATIC LIBXMP_NO_DEPACKERS LIBXMP_NO_PROWIZARD
                           HAVE_ROUND HAVE_POWF HAVE_MKSTEMP HAVE_UMASK HAVE_DIRENT_H HAVE_UNISTD_H)
target_compile_options(web_xmp PRIVATE -O2 -w)
add_library(PkgConfig::XMP INTERFACE IMPORTED)
set_target_properties(PkgConfig::XMP PROPERTIES INTERFACE_LINK_LIBRARIES web_xmp)

# --- libjpeg-turbo: the C library, no SIMD (none for WebAssembly in this version).
set(JPEG_DIR "${GROSTAN_WEB_SOURCES}/libjpeg-turbo")
file(STRINGS "${JPEG_DIR}/CMakeLists.txt" jpeg_version REGEX "^set\\(VERSION ")
string(REGEX REPLACE "^set\\(VERSION ([0-9.]+)\\).*" "\\1" VERSION "${jpeg_version}")
string(REPLACE "." ";" jpeg_parts "${VERSION}")
list(GET jpeg_parts 0 jpeg_major)
list(GET jpeg_parts 1 jpeg_minor)
list(GET jpeg_parts 2 jpeg_revision)
math(EXPR LIBJPEG_TURBO_VERSION_NUMBER "${jpeg_major} * 1000000 + ${jpeg_minor} * 1000 + ${jpeg_revision}")
set(JPEG_LIB_VERSION 62)
set(BITS_IN_JSAMPLE 8)
set(C_ARITH_CODING_SUPPORTED 1)
set(D_ARITH_CODING_SUPPORTED 1)
set(MEM_SRCDST_SUPPORTED 1)
set(BUILD "debian")
set(INLINE "__inline__ __attribute__((always_inline))")
set(THREAD_LOCAL "")
set(SIZE_T 4)
set(HAVE_BUILTIN_CTZL 1)
set(COPYRIGHT_YEAR "")
set(jpeg_gen "${CMAKE_BINARY_DIR}/web-libs/jpeg")
function(grostan_jpeg_headers)
  set(CMAKE_PROJECT_NAME libjpeg-turbo)  # its package name, in jconfigint.h
  foreach(h jconfig.h jconfigint.h jversion.h)
    configure_file("${JPEG_DIR}/${h}.in" "${jpeg_gen}/${h}")
  endforeach()
endfunction()
grostan_jpeg_headers()
set(JPEG_SOURCES jcapimin.c jcapistd.c jccoefct.c jccolor.c jcdctmgr.c jchuff.c
  jcicc.c jcinit.c jcmainct.c jcmarker.c jcmaster.c jcomapi.c jcparam.c
  jcphuff.c jcprepct.c jcsample.c jctrans.c jdapimin.c jdapistd.c jdatadst.c
  jdatasrc.c jdcoefct.c jdcolor.c jddctmgr.c jdhuff.c jdicc.c jdinput.c
  jdmainct.c jdmarker.c jdmaster.c jdmerge.c jdphuff.c jdpostct.c jdsample.c
  jdtrans.c jerror.c jfdctflt.c jfdctfst.c jfdctint.c jidctflt.c jidctfst.c
  jidctint.c jidctred.c jquant1.c jquant2.c jutils.c jmemmgr.c jmemnobs.c
  jaricom.c jcarith.c jdarith.c jsimd_none.c)
list(TRANSFORM JPEG_SOURCES PREPEND "${JPEG_DIR}/")
add_library(web_jpeg STATIC ${JPEG_SOURCES})
target_include_directories(web_jpeg PUBLIC "${jpeg_gen}" "${JPEG_DIR}")
target_compile_options(web_jpeg PRIVATE -O2 -w)
add_library(PkgConfig::JPEG INTERFACE IMPORTED)
set_target_properties(PkgConfig::JPEG PROPERTIES INTERFACE_LINK_LIBRARIES web_jpeg)
