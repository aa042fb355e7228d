#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <utility>

// The window's general error handling: an operation's uncaught error ends
// that operation, its own text is shown in a message box and the program goes
// on. No exception may escape into Qt's event loop. The boxes go through the
// message presenter (core/MessagePresenter.h).
namespace errors {

// Shows `text` as the general error handling does: an error box with the
// program's name as its caption, owned by the main window.
void show(const QString& text);
QString textOf(const std::exception& e);

template <class F> void guarded(F&& operation) noexcept {
    try {
        std::forward<F>(operation)();
    } catch (const std::exception& e) {
        show(textOf(e));
    } catch (...) {
        show(QStringLiteral("Neznámá chyba"));
    }
}

// Wraps a handler so it can be connected to a Qt signal safely.
// The wrapper takes exactly the arguments the handler takes, so Qt can still
// drop a signal's surplus arguments.
template <class F> auto guard(F handler) {
    return [handler = std::move(handler)]<class... Args>(
        Args && ... args) requires std::invocable<const F&, Args...> {
        guarded([&] { handler(std::forward<Args>(args)...); });
    };
}

} // namespace errors
