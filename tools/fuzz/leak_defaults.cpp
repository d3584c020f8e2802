// libFuzzer programs: the leak checker reads the fuzz build's suppressions (one-time allocations of
// system libraries, such as fontconfig's configuration, that a forked run reports as leaks).
extern "C" const char* __lsan_default_options() {
  return "suppressions=" PELTRA_LEAK_SUPPRESSIONS;
}
