// The loopback HTTP server of the web client's tests comes from Debian's
// cpp-httplib shared library, which is not built for ThreadSanitizer; its
// worker threads share buffers the detector cannot see the locks of. Only
// frames inside that library are suppressed, never ours.
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
