// A shared library that is not a plug-in: had it been loaded, its constructor would
// have left a mark in the environment.

#include <cstdlib>

__attribute__((constructor)) static void Loaded() {
    setenv("RIGWRIGHT_TEST_LIBRARY_LOADED", "not a plug-in", 1);
}

extern "C" int NotAPlugIn() {
    return 1;
}
