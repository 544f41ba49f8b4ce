#pragma once
// The POSIX calls the tests use that MinGW's C library lacks, for the Windows build of the
// tests only (tests/CMakeLists.txt includes this header in every test source there).

#ifdef __cplusplus
extern "C" {
#endif

// Replaces the trailing "XXXXXX" of templ and creates that directory, as POSIX mkdtemp does;
// templ on success, NULL (errno set) on failure.
char* mkdtemp(char* templ);

#ifdef __cplusplus
}
#endif
