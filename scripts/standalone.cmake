# Writes a ninja file that compiles, syntax only, every source that a unity
# build compiled after another of its batch, each on its own with its batch's
# flags: a file that needs a name another file of its batch brought in fails
# here, as it would in a build without batches (-DCMAKE_UNITY_BUILD=OFF).
#
#   cmake -DBUILD=<unity build folder> -DOUT=<folder for the ninja file> -P scripts/standalone.cmake
#   ninja -C <that folder>
#
# It reads the build's compile_commands.json; the build must have run, so
# that the files its code generators write exist.
cmake_minimum_required(VERSION 3.25)

file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(rules "rule check\n  command = cd $dir && $cmd -fsyntax-only $in -MD -MF $out.d && touch $out\n  depfile = $out.d\n  deps = gcc\n  description = alone $in\n")
set(edges "")
set(sources 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(NOT file MATCHES "/Unity/unity_[0-9]+_cxx\\.cxx$")
    continue()
  endif()
  string(JSON dir GET "${commands}" ${i} directory)
  string(JSON cmd GET "${commands}" ${i} command)
  # The batch's own output and input give way to each source.
  string(REGEX REPLACE " -o [^ ]+ -c [^ ]+$" "" cmd "${cmd}")
  # ninja's own escapes.
  string(REPLACE "$" "$$" cmd "${cmd}")
  file(STRINGS "${file}" includes REGEX "^#include \"")
  # The batch's first source saw nothing of the others: it compiled alone.
  list(POP_FRONT includes)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"(.*)\"$" "\\1" source "${line}")
    string(MD5 stamp "${source}")
    string(REPLACE "$" "$$" escaped "${source}")
    string(REPLACE " " "$ " escaped "${escaped}")
    string(REPLACE ":" "$:" escaped "${escaped}")
    string(APPEND edges "build ${OUT}/${stamp}.ok: check ${escaped}\n  dir = ${dir}\n  cmd = ${cmd}\n")
    math(EXPR sources "${sources} + 1")
  endforeach()
endforeach()
file(MAKE_DIRECTORY "${OUT}")
file(WRITE "${OUT}/build.ninja.new" "${rules}${edges}")
file(COPY_FILE "${OUT}/build.ninja.new" "${OUT}/build.ninja" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/build.ninja.new")
message(STATUS "${sources} sources to compile on their own")
