// The distribution's engine library, which this binary loads, frees some of its own objects
// through a pointer of a smaller type. That is not this program's doing, and the sanitizer has no
// suppression for that kind of finding, so the check is off in the binaries that load the engine
// (the leaks the engine leaves to process exit are suppressed in tests/sanitizers/lsan.supp).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif
