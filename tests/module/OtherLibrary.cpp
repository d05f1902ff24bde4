// A shared library that loads but is not the module: it exports neither
// CreateComponent nor SetDLLRegistry.
#if defined(_WIN32)
#define OTHER_EXPORT __declspec(dllexport)
#else
#define OTHER_EXPORT __attribute__((visibility("default")))
#endif

extern "C" OTHER_EXPORT int ZarvoOtherLibraryAnswer() {
  return 42;
}
