# The include wall: what each target may include, held by the compiler.
#
# Every module (curbside_module in src/CMakeLists.txt) compiles against an
# include root of its own, a folder of symlinks in the build tree to its own
# folder and to the folders of the modules it may use: those it declares in
# USES and, further, those they declare (a declared module's header includes
# its own declared modules' headers, so a compile reaches them anyway). A
# header of any other module is not found under the spelling the code uses.
#
# A spelling that the search path cannot stop ("../gameplay/X.h", or a
# third-party header found in /usr/include) is stopped by the compiler's own
# record: each checked target's compiles run through tools/include_wall.py,
# which reads the dependency file of every object and fails the compile on a
# header of a module the target does not use, of a library it does not
# declare (THIRD_PARTY), or of nothing known. See cmake/README.md.

option(CURBSIDE_INCLUDE_WALL "Check each compile's headers against its target's declarations" ON)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The interpreter itself, not a wrapper that finds it (a version manager's
# shim costs more than the check): it runs once per compile.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE python OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT python)
  set(python ${Python3_EXECUTABLE})
endif()
# Cached so that the last step, run from the top folder, sees them too.
set(CURBSIDE_WALL_PYTHON ${python} CACHE INTERNAL "")
set(CURBSIDE_WALL_DIR ${CMAKE_BINARY_DIR}/include_wall CACHE INTERNAL "")
set(CURBSIDE_WALL_SCRIPT ${PROJECT_SOURCE_DIR}/tools/include_wall.py CACHE INTERNAL "")
file(MAKE_DIRECTORY ${CURBSIDE_WALL_DIR})

# curbside_library(NAME [OPEN] [LINK targets...] [INCLUDE dirs...]
#                  PACKAGES debs... FALLBACK globs...)
# A library the wall knows: what a target that declares it links, and which
# headers are its own (the files of its Debian packages; the FALLBACK globs,
# below the standard include folders, when dpkg cannot list them). OPEN
# libraries are usable by every target without a declaration.
function(curbside_library name)
  cmake_parse_arguments(L "OPEN" "" "LINK;INCLUDE;PACKAGES;FALLBACK" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CURBSIDE_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY CURBSIDE_LIBRARY_${name}_LINK "${L_LINK}")
  set_property(GLOBAL PROPERTY CURBSIDE_LIBRARY_${name}_INCLUDE "${L_INCLUDE}")
  set(open 0)
  if(L_OPEN)
    set(open 1)
  endif()
  string(REPLACE ";" "," packages "${L_PACKAGES}")
  string(REPLACE ";" "," fallback "${L_FALLBACK}")
  set_property(GLOBAL PROPERTY CURBSIDE_LIBRARY_${name}_SPEC "${open}\t${packages}\t${fallback}")
endfunction()

# Links `target` to the third-party libraries `libs` (names declared with
# curbside_library), PRIVATE.
function(curbside_link_libraries target scope)
  get_property(known GLOBAL PROPERTY CURBSIDE_LIBRARIES)
  foreach(lib ${ARGN})
    if(NOT lib IN_LIST known)
      message(FATAL_ERROR "${target}: unknown third-party library ${lib} (the known ones are "
                          "declared with curbside_library in src/CMakeLists.txt)")
    endif()
    get_property(link GLOBAL PROPERTY CURBSIDE_LIBRARY_${lib}_LINK)
    get_property(inc GLOBAL PROPERTY CURBSIDE_LIBRARY_${lib}_INCLUDE)
    if(link)
      target_link_libraries(${target} ${scope} ${link})
    endif()
    if(inc)
      target_include_directories(${target} SYSTEM ${scope} ${inc})
    endif()
  endforeach()
endfunction()

# Records a checked target. KIND is "module" (FOLDER is its folder) or a
# consumer (a test, benchmark, fuzz target or program) whose own files lie
# in HOME (folders relative to the source tree). USES are module folders,
# THIRD_PARTY library names. The table is written once every target is known.
function(curbside_wall_record target)
  cmake_parse_arguments(W "" "FOLDER;WHERE" "HOME;USES;THIRD_PARTY" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CURBSIDE_WALL_TARGETS ${target})
  set_property(GLOBAL PROPERTY CURBSIDE_WALL_${target}_FOLDER "${W_FOLDER}")
  set_property(GLOBAL PROPERTY CURBSIDE_WALL_${target}_HOME "${W_HOME}")
  set_property(GLOBAL PROPERTY CURBSIDE_WALL_${target}_USES "${W_USES}")
  set_property(GLOBAL PROPERTY CURBSIDE_WALL_${target}_THIRD_PARTY "${W_THIRD_PARTY}")
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${W_WHERE})
  set_property(GLOBAL PROPERTY CURBSIDE_WALL_${target}_WHERE "${where}")
endfunction()

# curbside_uses(target [HOME folders...] [USES modules...] [THIRD_PARTY libs...])
# A target outside src/ (a test area, a benchmark, a fuzz target, a program):
# links the modules it USES and the libraries it declares, and may include
# only their headers and its own files in HOME (relative to the source tree;
# the folder of the calling CMakeLists.txt when not given).
function(curbside_uses target)
  cmake_parse_arguments(U "" "" "HOME;USES;THIRD_PARTY" ${ARGN})
  if(NOT U_HOME)
    file(RELATIVE_PATH U_HOME ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  foreach(use ${U_USES})
    string(REPLACE "/" "_" dep "curbside_${use}")
    target_link_libraries(${target} PRIVATE ${dep})
  endforeach()
  curbside_link_libraries(${target} PRIVATE ${U_THIRD_PARTY})
  curbside_wall_record(${target} HOME ${U_HOME} USES ${U_USES} THIRD_PARTY ${U_THIRD_PARTY}
    WHERE ${CMAKE_CURRENT_LIST_FILE})
endfunction()

# Every module folder declared so far, into out.
function(curbside_all_modules out)
  get_property(targets GLOBAL PROPERTY CURBSIDE_WALL_TARGETS)
  set(all "")
  foreach(t ${targets})
    get_property(folder GLOBAL PROPERTY CURBSIDE_WALL_${t}_FOLDER)
    if(folder)
      list(APPEND all ${folder})
    endif()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The modules reachable from `uses` through USES (module folders), into out.
function(curbside_wall_closure out)
  set(todo ${ARGN})
  set(done "")
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST done)
      continue()
    endif()
    list(APPEND done ${m})
    string(REPLACE "/" "_" t "curbside_${m}")
    get_property(more GLOBAL PROPERTY CURBSIDE_WALL_${t}_USES)
    list(APPEND todo ${more})
  endwhile()
  set(${out} ${done} PARENT_SCOPE)
endfunction()

# Builds `root` as a folder of symlinks to the module folders `folders`
# (relative to src/), under the spelling the code includes them by. A folder
# inside another listed one comes with it.
function(curbside_wall_root root)
  set(folders ${ARGN})
  list(SORT folders)
  set(want "")
  foreach(f ${folders})
    set(inside FALSE)
    foreach(g ${want})
      string(FIND "${f}/" "${g}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND want ${f})
    endif()
  endforeach()
  # Rebuilt only when the set changes, so that a reconfigure leaves the
  # folder as it is for a build that is reading it.
  string(REPLACE ";" "\n" listing "${PROJECT_SOURCE_DIR}/src;${want}")
  if(EXISTS ${root}.list)
    file(READ ${root}.list old)
    if(old STREQUAL listing AND IS_DIRECTORY ${root})
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${root})
  foreach(f ${want})
    get_filename_component(parent ${root}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${f} ${root}/${f} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  file(WRITE ${root}.list "${listing}")
endfunction()

# Runs once, after every CMakeLists.txt: gives each module its include root,
# writes the tables and puts the check in front of each checked target's
# compiler.
function(curbside_wall_finish)
  get_property(targets GLOBAL PROPERTY CURBSIDE_WALL_TARGETS)
  get_property(libs GLOBAL PROPERTY CURBSIDE_LIBRARIES)
  curbside_all_modules(modules)

  set(facts "source\t${PROJECT_SOURCE_DIR}\nbuild\t${CMAKE_BINARY_DIR}\n")
  foreach(d /usr/include /usr/local/include)
    string(APPEND facts "std-dir\t${d}\n")
  endforeach()
  if(CMAKE_LIBRARY_ARCHITECTURE)
    string(APPEND facts "std-dir\t/usr/include/${CMAKE_LIBRARY_ARCHITECTURE}\n")
  endif()
  foreach(d ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES} ${CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES})
    string(APPEND facts "compiler-dir\t${d}\n")
  endforeach()
  foreach(m ${modules})
    string(APPEND facts "module\tsrc/${m}\t${m}\n")
  endforeach()
  foreach(lib ${libs})
    get_property(s GLOBAL PROPERTY CURBSIDE_LIBRARY_${lib}_SPEC)
    string(APPEND facts "lib\t${lib}\t${s}\n")
    set(wrappers "")
    foreach(t ${targets})
      get_property(folder GLOBAL PROPERTY CURBSIDE_WALL_${t}_FOLDER)
      get_property(third GLOBAL PROPERTY CURBSIDE_WALL_${t}_THIRD_PARTY)
      if(folder AND lib IN_LIST third)
        list(APPEND wrappers ${folder})
      endif()
    endforeach()
    string(REPLACE ";" "," wrappers "${wrappers}")
    string(APPEND facts "users\t${lib}\t${wrappers}\n")
  endforeach()
  file(WRITE ${CURBSIDE_WALL_DIR}/facts.txt "${facts}")
  execute_process(
    COMMAND ${CURBSIDE_WALL_PYTHON} ${CURBSIDE_WALL_SCRIPT} --table ${CURBSIDE_WALL_DIR}/facts.txt
            ${CURBSIDE_WALL_DIR}/headers.txt
    RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${said}")
  elseif(said)
    message(WARNING "${said}")
  endif()

  file(MD5 ${CURBSIDE_WALL_DIR}/headers.txt headers_digest)
  file(MD5 ${CURBSIDE_WALL_SCRIPT} script_digest)
  set(wall_digest "${headers_digest}${script_digest}")
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${CURBSIDE_WALL_SCRIPT})

  foreach(t ${targets})
    get_property(folder GLOBAL PROPERTY CURBSIDE_WALL_${t}_FOLDER)
    get_property(home GLOBAL PROPERTY CURBSIDE_WALL_${t}_HOME)
    get_property(uses GLOBAL PROPERTY CURBSIDE_WALL_${t}_USES)
    get_property(third GLOBAL PROPERTY CURBSIDE_WALL_${t}_THIRD_PARTY)
    get_property(where GLOBAL PROPERTY CURBSIDE_WALL_${t}_WHERE)
    foreach(use ${uses})
      if(NOT use IN_LIST modules)
        message(FATAL_ERROR "${where}: ${t} uses ${use}, which is no module (declared with "
                            "curbside_module in src/CMakeLists.txt)")
      endif()
    endforeach()
    curbside_wall_closure(seen ${uses})
    set(table "global\t${CURBSIDE_WALL_DIR}/headers.txt\nwhere\t${where}\n")
    if(folder)
      list(REMOVE_ITEM seen ${folder})
      string(APPEND table "self\t${folder}\nwhat\tmodule ${folder}\n")
      foreach(m ${uses})
        string(APPEND table "direct\t${m}\n")
      endforeach()
      set(home src/${folder})
      # The module's include root: its own folder and those it may use. It
      # is the module's public include folder too: whatever links it is
      # given it (and may still include only what it declares).
      curbside_wall_root(${CURBSIDE_WALL_DIR}/roots/${t} ${folder} ${seen})
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${t} INTERFACE ${CURBSIDE_WALL_DIR}/roots/${t})
      else()
        target_include_directories(${t} PUBLIC ${CURBSIDE_WALL_DIR}/roots/${t})
      endif()
    else()
      string(APPEND table "what\t${t}\n")
    endif()
    foreach(h ${home})
      get_filename_component(h ${PROJECT_SOURCE_DIR}/${h} REALPATH)
      string(APPEND table "home\t${h}\n")
    endforeach()
    foreach(m ${seen})
      string(APPEND table "module\t${m}\n")
    endforeach()
    foreach(lib ${third})
      string(APPEND table "lib\t${lib}\n")
    endforeach()
    # The table's name carries a digest of what it says, of the header table
    # and of the check itself, so that a changed declaration changes the
    # compile command and Ninja compiles (and checks) the target's objects
    # again.
    string(MD5 digest "${table}${wall_digest}")
    string(SUBSTRING ${digest} 0 12 digest)
    set(table_file ${CURBSIDE_WALL_DIR}/targets/${t}.${digest}.txt)
    if(NOT EXISTS ${table_file})
      file(GLOB stale ${CURBSIDE_WALL_DIR}/targets/${t}.*.txt)
      if(stale)
        file(REMOVE ${stale})
      endif()
      file(WRITE ${table_file} "${table}")
    endif()
    get_target_property(type ${t} TYPE)
    if(CURBSIDE_INCLUDE_WALL AND NOT type STREQUAL "INTERFACE_LIBRARY")
      foreach(lang C CXX)
        get_target_property(prev ${t} ${lang}_COMPILER_LAUNCHER)
        if(NOT prev)
          set(prev "")
        endif()
        set_property(TARGET ${t} PROPERTY ${lang}_COMPILER_LAUNCHER
          ${CURBSIDE_WALL_PYTHON} -S ${CURBSIDE_WALL_SCRIPT} ${table_file} ${prev})
      endforeach()
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} ID curbside_wall_finish
  CALL curbside_wall_finish)
