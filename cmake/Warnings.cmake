# One interface target that every Curbside target links, so the warning set
# is written once.
add_library(curbside_warnings INTERFACE)
target_compile_options(curbside_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(CURBSIDE_WERROR)
  target_compile_options(curbside_warnings INTERFACE -Werror)
endif()
