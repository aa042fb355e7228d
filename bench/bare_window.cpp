// The floor for the benchmarks: a bare Qt 6 window of the program's size with
// one label, nothing else. bench/startup_bench.py starts it interleaved with
// the program. With "--ticking" it also redraws one stopwatch-digit-sized box
// 100 times a second, the least a 10 ms display costs in Qt;
// bench/stopwatch_bench.py measures it beside the running stopwatch.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

class TickingBox : public QWidget {
public:
    explicit TickingBox(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(40, 55);
        for (int digit = 0; digit < 10; ++digit) {
            pictures[static_cast<size_t>(digit)] = QPixmap(size());
            pictures[static_cast<size_t>(digit)].fill(QColor(20 * digit, 200, 0));
        }
        ticks.setInterval(10);
        connect(&ticks, &QTimer::timeout, this, [this] {
            shown = (shown + 1) % 10;
            update();
        });
        ticks.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, pictures[static_cast<size_t>(shown)]);
    }

private:
    std::array<QPixmap, 10> pictures;
    int shown = 0;
    QTimer ticks;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velotamix bare window"));
    window.setFixedSize(344, 230);
    QLabel label(QStringLiteral("12:00"), &window);
    label.move(20, 20);
    if (QApplication::arguments().contains(QStringLiteral("--ticking")))
        (new TickingBox(&window))->move(258, 91);
    window.show();
    return app.exec();
}
