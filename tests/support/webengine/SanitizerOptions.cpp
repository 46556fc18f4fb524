// The distribution's engine library, which this binary loads, frees some of its own objects
// through a pointer of a smaller type and leaves some allocations (its own, fontconfig's, udev's)
// to process exit. Neither is this program's doing; without these options the sanitizer build of
// the web tests would fail on them before reaching any finding of ours.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:libudev.so\n";
}
#endif
