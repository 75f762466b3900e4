# Cross-build for Windows on x86_64 with Debian's MinGW-w64 (the posix thread model, which has
# std::thread and std::mutex). VANTOR_WINDOWS_DEPS is the folder scripts/lib/windows-deps.sh built
# the libraries into; the find modules look there and in MinGW's own folder only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VANTOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTOR_MINGW_TRIPLE}-windres)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
