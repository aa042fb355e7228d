/*
 * Keeps the latest text and the callback under one mutex; publish copies the callback inside the
 * lock and calls the copy outside it, so the callback may call latest or setCallback.
 */
#include "radioengine/StreamMetadata.h"

namespace radio {

void StreamMetadata::setCallback(Callback newCallback) {
    std::lock_guard lock(mutex);
    callback = std::move(newCallback);
}

std::optional<std::string> StreamMetadata::latest() const {
    std::lock_guard lock(mutex);
    return text;
}

void StreamMetadata::publish(std::string newText) {
    Callback toTell;
    {
        std::lock_guard lock(mutex);
        if (newText == text)
            return;
        text = std::move(newText);
        toTell = callback;
    }
    if (!toTell)
        return;
    try {
        toTell();
    } catch (...) {
    }
}

} // namespace radio
