# Checks that the project's own sources compile for arm64: every C and C++ file of the product,
# with its own flags, handed to Debian's aarch64 cross compilers and assembled, unoptimised,
# into nothing (-O0 -o /dev/null): the assembler also refuses x86 instructions in inline asm. The
# library headers are the build machine's (they are the same on both but for SDL's config,
# which the cross compiler finds after its own C library headers).
#
#     cmake -DCOMPILE_COMMANDS=build/compile_commands.json -DSOURCE_DIR=. [-DSHARD=k -DSHARDS=n] -P check_arm64.cmake
#
# Only the sources the product is made of (src/, programs/, lib/, examples/) are checked; tests run on the
# build machine alone. SHARD and SHARDS split the files (every n-th, from the k-th) so that CTest
# can run the parts side by side.
#
# Catches what only the target changes: x86-only assembly or intrinsics outside a guard, and
# code that assumes long double, char signedness (arm64's char is unsigned) or sizes of x86-64.
cmake_minimum_required(VERSION 3.25)

find_program(CROSS_CXX aarch64-linux-gnu-g++ REQUIRED)
find_program(CROSS_CC aarch64-linux-gnu-gcc REQUIRED)
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

if(NOT DEFINED SHARDS)
  set(SHARDS 1)
  set(SHARD 0)
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(failed 0)
set(checked 0)
set(product 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(LENGTH "${SOURCE_DIR}/" root_length)
  string(SUBSTRING "${file}" 0 ${root_length} root)
  string(SUBSTRING "${file}" ${root_length} -1 relative)
  if(NOT root STREQUAL "${SOURCE_DIR}/" OR NOT relative MATCHES "^(src|programs|lib|examples)/")
    continue()
  endif()
  math(EXPR mine "${product} % ${SHARDS}")
  math(EXPR product "${product} + 1")
  if(NOT mine EQUAL SHARD)
    continue()
  endif()
  string(JSON directory GET "${commands}" ${i} directory)
  string(JSON command GET "${commands}" ${i} command)
  separate_arguments(words UNIX_COMMAND "${command}")

  # The compiler comes after any launcher (ccache); the flags after it are kept but for the
  # output, the optimisation and the debug information (for speed), and the build machine's
  # multiarch folder goes after the cross compiler's own.
  if(file MATCHES "\\.c$")
    set(args "${CROSS_CC}")
  else()
    set(args "${CROSS_CXX}")
  endif()
  set(seen_compiler FALSE)
  set(skip_next FALSE)
  foreach(word IN LISTS words)
    if(NOT seen_compiler)
      if(word MATCHES "(^|/)(c\\+\\+|g\\+\\+|cc|gcc|clang|clang\\+\\+)(-[0-9]+)?$")
        set(seen_compiler TRUE)
      endif()
      continue()
    endif()
    if(skip_next)
      set(skip_next FALSE)
    elseif(word STREQUAL "-o")
      set(skip_next TRUE)
      list(APPEND args -o /dev/null)
    elseif(word MATCHES "^-I(/usr/include(/x86_64-linux-gnu)?)$" OR word MATCHES "^-isystem(/usr/include(/x86_64-linux-gnu)?)$")
      list(APPEND args -idirafter "${CMAKE_MATCH_1}")
    else()
      list(APPEND args "${word}")
    endif()
  endforeach()
  list(APPEND args -O0 -g0 -DSDL_DISABLE_IMMINTRIN_H -idirafter /usr/include -idirafter /usr/include/x86_64-linux-gnu)

  execute_process(COMMAND ${args} WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  math(EXPR checked "${checked} + 1")
  if(NOT status EQUAL 0)
    math(EXPR failed "${failed} + 1")
    message("arm64: ${file} does not compile:\n${out}")
  endif()
endforeach()

if(failed GREATER 0)
  message(FATAL_ERROR "arm64: ${failed} of ${checked} files do not compile")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "arm64: no file of ${SOURCE_DIR}/src, programs, lib or examples in ${COMPILE_COMMANDS} (part ${SHARD} of ${SHARDS})")
endif()
message("arm64: all ${checked} files compile (part ${SHARD} of ${SHARDS}, of ${product} in all)")
