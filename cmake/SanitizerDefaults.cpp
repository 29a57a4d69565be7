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
