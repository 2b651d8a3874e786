# Every third-party package comes from Debian 12; scripts/install-deps.sh
# installs them. Only src/platform links the engine-side libraries.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(CURL REQUIRED)
find_package(pugixml CONFIG REQUIRED)
# The sample web server and the web tests serve on loopback with cpp-httplib.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(CURBSIDE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(CURBSIDE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
