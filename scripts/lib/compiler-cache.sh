# Sourced by the build scripts: compiles through ccache when it is installed. Sets
# compiler_cache_args, the CMake options that put ccache in front of the compilers (empty without
# ccache; a build then simply compiles everything).
#
# Paths are hashed relative to the source root and the build folder's own name is left out, so
# a clone in another folder reuses what any clone on this machine compiled.
compiler_cache_args=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${root:?}"
  export CCACHE_NOHASHDIR=1
  compiler_cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
