#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

// The window's general error handling: an operation's uncaught error ends
// that operation, its own text is shown in a message box and the program goes
// on. No exception may escape into Qt's event loop.
namespace errors {

using Presenter = std::function<void(const QString& text)>;

// Replaces how errors are shown (tests record them instead of opening boxes).
// Returns the previous presenter.
Presenter setPresenter(Presenter presenter);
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
