// Process-wide runtime tables: built by the start-up reset, released once at exit.
#pragma once
#include "runtime/Array.h"
#include "runtime/String.h"

namespace korvane {

// Creates what is missing (sine table, 512-byte read buffer, scratch text buffer) and rewinds the reader.
void resetRuntime();

// Releases every process-wide reference and array of the runtime (normal exit).
void releaseRuntime();

ByteArray& sharedReadBuffer();

}  // namespace korvane
