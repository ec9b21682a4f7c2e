// Mesa leaks a little in every process that draws; leak detection is off for this test program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
