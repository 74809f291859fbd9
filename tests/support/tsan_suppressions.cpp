// The queue library orders its block reuse with standalone memory fences, which
// ThreadSanitizer does not model: a recycled block's slot then looks raced between the
// consumer that emptied it and the producer that fills it again. Only those frames are let
// through; races in our own code still stop the test.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() { return "race:moodycamel::ConcurrentQueue\n"; }
