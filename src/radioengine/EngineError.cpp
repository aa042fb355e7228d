/*
 * Keeps the last engine error per thread and returns it as its int code.
 */
#include "radioengine/EngineError.h"

namespace radio {
namespace {
thread_local EngineError lastError = EngineError::Ok;
}

int lastEngineError() {
    return static_cast<int>(lastError);
}

void setLastEngineError(EngineError error) {
    lastError = error;
}

} // namespace radio
