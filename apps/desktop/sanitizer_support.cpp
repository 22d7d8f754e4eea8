// Tells LeakSanitizer which leaks are not ours, for the sanitizer builds of pellmoor and of the
// desktop tests (both compile this one file).
//
// Mesa's GL driver and its LLVM back end, X11, D-Bus and fontconfig keep small allocations for
// the life of the process. Both programs keep SDL's video open until exit, so the driver stays
// loaded and LeakSanitizer can name those libraries; the suppressions name only them, never our
// code.

#if defined(__SANITIZE_ADDRESS__)
#define PELLMOOR_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLMOOR_LEAK_CHECKS 1
#endif
#endif

#ifdef PELLMOOR_LEAK_CHECKS
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGL.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}
#endif
