// The libraries under a window keep allocations for the life of the process
// (Mesa's shader caches and LLVM JIT, D-Bus under X11) that the leak checker
// reports at exit. They are suppressed for this test program only, from
// lsan-mesa.supp.
extern "C" const char* __lsan_default_options() { return "suppressions=" DW_LSAN_SUPPRESSIONS; }
