// The fuzz targets write files thousands of times a second into a temporary
// folder: flushing them to the disk (AtomicWriteFile, the key file) would make
// each input wait for the disk and proves nothing a fuzz target looks for.
// This definition takes the place of the C library's fsync in the fuzz
// programs only; the file tests of tests/platform run with the real one.
extern "C" int fsync(int) { return 0; }
