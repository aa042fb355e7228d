#include "core/MessagePresenter.h"

#include <cstdio>
#include <deque>

namespace messages {
namespace {

struct State {
    Presenter* presenter = nullptr;
    int holds = 0;
    std::deque<Message> held;
};

State& state() {
    static State s;
    return s;
}

void show(const Message& message) {
    if (Presenter* presenter = state().presenter) {
        presenter->present(message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(message.caption), qUtf8Printable(message.text));
}

} // namespace

void present(const Message& message) {
    if (state().holds > 0) {
        state().held.push_back(message);
        return;
    }
    show(message);
}

Presenter* install(Presenter* presenter) {
    return std::exchange(state().presenter, presenter);
}

Hold::Hold() {
    ++state().holds;
}

Hold::~Hold() {
    release();
}

void Hold::release() {
    if (!std::exchange(holding, false))
        return;
    if (--state().holds > 0)
        return;
    // Each box runs its own event loop, in which new messages may arrive and
    // are shown at once; the held ones follow in the order they came.
    while (!state().held.empty()) {
        const Message message = std::move(state().held.front());
        state().held.pop_front();
        show(message);
    }
}

} // namespace messages
