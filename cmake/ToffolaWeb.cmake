# The web client: the game built with emcc (the `web` preset) as toffola.js/.wasm beside the page
# in web/. No SDL, curl or sodium: src/platform/web has the devices, the HTTP client over fetch,
# the key-value file in the browser's storage and the credential vault on a WebCrypto key. The
# folders' own CMakeLists are used as they are; the few sources that speak to a device library
# are swapped for the web ones below.

set(TOFFOLA_WEB_COMPAT ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

# Header-only Debian packages, staged alone so that the system's C headers stay out of the
# include path.
set(staged ${CMAKE_BINARY_DIR}/staged-include)
foreach(header_dir nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing: apt-get install nlohmann-json3-dev libcli11-dev libstb-dev")
  endif()
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK /usr/include/${header_dir} ${staged}/${header_dir} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${staged})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${staged})
add_library(Threads::Threads INTERFACE IMPORTED)
# What replaces the device libraries: nothing to link; their sources are swapped out below.
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(PkgConfig::SODIUM INTERFACE IMPORTED)
# The digest, base64 and deflate the protocol helpers use, from the web folder's small versions.
add_library(toffola_web_compat STATIC
            ${CMAKE_SOURCE_DIR}/src/platform/web/Md5.cpp
            ${CMAKE_SOURCE_DIR}/src/platform/web/Inflater.cpp
            ${TOFFOLA_WEB_COMPAT}/CryptoCompat.cpp
            ${TOFFOLA_WEB_COMPAT}/ZlibCompat.cpp)
target_link_libraries(toffola_web_compat PUBLIC toffola_options)
add_library(OpenSSL::Crypto ALIAS toffola_web_compat)
add_library(ZLIB::ZLIB ALIAS toffola_web_compat)

# <coroutine> from libc++ 13's <experimental/coroutine> (see compat/coroutine).
target_include_directories(toffola_options SYSTEM BEFORE INTERFACE ${TOFFOLA_WEB_COMPAT})
target_compile_options(toffola_options INTERFACE -Wno-deprecated-experimental-coroutine)
# The game catches exceptions (record parsing, numbers from text): emcc turns catching off unless
# asked, at compile and link time.
target_compile_options(toffola_options INTERFACE -fexceptions)
target_link_options(toffola_options INTERFACE -fexceptions)
# A routine hands over to the next by symmetric transfer (await_suspend returning a handle),
# which clang lowers to a guaranteed tail call: WebAssembly's tail calls (Chrome 112, Firefox
# 121, Safari 18.2 on).
target_compile_options(toffola_options INTERFACE -mtail-call)
target_link_options(toffola_options INTERFACE -mtail-call)

# Replaces `from` (a source of `target`) by `to`.
function(toffola_web_swap target from to)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources EXCLUDE REGEX "/${from}$")
  list(APPEND sources ${to})
  set_target_properties(${target} PROPERTIES SOURCES "${sources}")
endfunction()

add_subdirectory(src/protocol)
foreach(dir core routines input animation physics draw ui audio storage credentials net services)
  add_subdirectory(src/platform/${dir})
endforeach()
set_target_properties(toffola_core toffola_routines toffola_draw toffola_ui PROPERTIES
                      LINK_INTERFACE_MULTIPLICITY 4)
set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
toffola_web_swap(toffola_storage PlayerPrefsFile.cpp ${web}/PlayerPrefsFile.cpp)
toffola_web_swap(toffola_net WebClient.cpp ${web}/WebClient.cpp)
toffola_web_swap(toffola_credentials CredentialVault.cpp ${web}/CredentialVault.cpp)
add_subdirectory(src/platform/web)
# The frame is composed pixel by pixel: that loop is built for speed, the rest for size (and
# clang 14's coroutine splitting crashes on some of the game's routines at -O2 and above).
set_source_files_properties(${web}/Compositor.cpp TARGET_DIRECTORY toffola_web PROPERTIES COMPILE_OPTIONS -O3)

foreach(dir board matching level_play accounts progress monetisation scenes)
  add_subdirectory(src/${dir})
endforeach()
add_subdirectory(web)
