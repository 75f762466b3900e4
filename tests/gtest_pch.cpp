// Compiles GoogleTest's header once (tests/CMakeLists.txt: vantor_gtest_pch); the test binaries
// reuse it.
