// The floor for start-up: the least a Qt Widgets window of calc87's shape costs. One line
// edit, 38 push buttons, a menu bar with two menus and a status bar, nothing else.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Floor");
    window.menuBar()->addMenu("File")->addAction("Exit", &app, &QApplication::quit);
    window.menuBar()->addMenu("Help")->addAction("About");

    auto* panel = new QWidget;
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(24, 16, 385, 37);
    for (int i = 0; i < 38; ++i) {
        auto* key = new QPushButton(QString::number(i), panel);
        key->setGeometry(24 + 56 * (i % 7), 64 + 48 * (i / 7), 49, 41);
    }
    window.setCentralWidget(panel);
    window.statusBar()->addPermanentWidget(new QLabel("Floor"), 1);
    window.move(192, 129);
    window.resize(462, 425);
    window.show();
    return app.exec();
}
