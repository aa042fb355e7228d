// The floor for start-up figures: a bare Qt 6 window of the program's size
// with one label, nothing else. bench/startup_bench.py starts it interleaved
// with the program.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Velotamix bare window"));
    window.setFixedSize(344, 230);
    QLabel label(QStringLiteral("12:00"), &window);
    label.move(20, 20);
    window.show();
    return app.exec();
}
