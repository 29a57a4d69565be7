// Built into every program of a sanitized build: leaks inside system libraries we do not
// own (the X11, D-Bus, fontconfig and audio libraries SDL loads) are not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libGLX\n"
           "leak:libEGL\n"
           "leak:libasound\n"
           "leak:libpulse\n";
}

// Libraries stay loaded to the end of the program. The leak check at exit tells whose leak
// it is by the library its stack is in, which a library unloaded before then no longer has:
// the software OpenGL driver, unloaded when the display connection closes, leaves blocks
// that no suppression above could then match.
extern "C" int dlclose(void*) {
    return 0;
}

// The sanitizer runtime of our compiler takes a dynamic TLS block that happens to start 16
// bytes into a page for one laid out as by glibc before 2.25, and reads its bounds from the
// two words in front of it; at exit the leak check's tracer then scans wherever they point
// and dies ("Tracer caught signal 11"), once in some hundred runs. Dynamic TLS (that of
// loaded libraries) goes unrecorded instead; the program's own thread-locals are in its
// static TLS, which the check scans anyway.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
