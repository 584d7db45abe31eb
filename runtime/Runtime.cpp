// The shared read and text buffers, and the runtime tables built at start-up and released at exit.
#include "runtime/Runtime.h"

#include "runtime/Fixed.h"
#include "runtime/InputStream.h"

namespace korvane {

namespace {
ByteArray g_readBuffer;
Ref<StringBuffer> g_textBuffer;
}  // namespace

ByteArray& sharedReadBuffer() {
    if (g_readBuffer.empty()) g_readBuffer = allocByte(512);
    return g_readBuffer;
}

StringBuffer* sharedTextBuffer() {
    if (!g_textBuffer) g_textBuffer = make<StringBuffer>();
    return g_textBuffer.get();
}

void resetRuntime() {
    buildSineTable();
    sharedReadBuffer();
    sharedTextBuffer();
    setReaderStream(nullptr);
}

void releaseRuntime() {
    setReaderStream(nullptr);
    g_readBuffer.reset();
    g_textBuffer = nullptr;
    resetRandom();
    releaseLiterals();
}

}  // namespace korvane
