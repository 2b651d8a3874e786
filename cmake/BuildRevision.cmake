# Run at every build (cmake -P): writes the git revision the game was built
# from into OUT, a one-line source file, rewriting it only when the revision
# changes, so an unchanged checkout recompiles nothing. Outside a git
# checkout (a source tarball) the revision is empty.
#   cmake -DSOURCE_DIR=... -DOUT=... -P cmake/BuildRevision.cmake
set(revision "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff --quiet HEAD --
    RESULT_VARIABLE dirty ERROR_QUIET)
  if(revision AND NOT dirty EQUAL 0)
    string(APPEND revision "-modified")
  endif()
endif()
set(text "// Written by cmake/BuildRevision.cmake at build time.\nextern const char kBuildRevision[] = \"${revision}\";\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
