// LeakSanitizer's options for the corpus replays: the leaks the system's
// libraries keep (tests/leaks.supp) are not the readers'. A file of its own, so
// that only this one has the clone's folder on its compile line.

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "suppressions=" MAROVA2_LEAK_SUPPRESSIONS ":print_suppressions=0";
}
