// Linked into every test program that starts SDL. The desktop bus library that SDL opens keeps
// one buffer until the process ends (SDL_Quit does not free it); the leak checker of sanitizer
// builds is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
