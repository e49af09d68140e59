# Sourced by the build scripts: sets `launcher` to the CMake arguments that compile through
# ccache where it is present, so that every clone of the repository is served from one cache.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD
  # Debug information then names the folder of the first clone built; the code is the same.
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
