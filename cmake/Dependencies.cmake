# Every library below is a Debian package; scripts/install-deps.sh installs what is missing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
# The skeleton runtime's reader of its own documents.
pkg_check_modules(SIMDJSON REQUIRED IMPORTED_TARGET simdjson)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
# Optional: without it JPEG images load as placeholders.
pkg_check_modules(LIBJPEG IMPORTED_TARGET libjpeg)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The host's window, its mouse and keys, and its speakers.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(QUORLIND_BENCH)
  find_package(benchmark REQUIRED)
endif()
include(GoogleTest)
