// The same form compiled: uic turns fruit.ui into ui_fruit.h, whose setupUi makes the tree and
// sets its properties and nodes. The control's header comes first, as the widget's constructor
// needs it.

#include <mkTreeView/mkTreeView.h>

#include "PrintTree.h"
#include "ui_fruit.h"

#include <qtbackend/QtScreenBackend.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtbackend::Install(app);

    QWidget form;
    Ui::FruitForm ui;
    ui.setupUi(&form);
    PrintTree(ui.mkTreeView->tree());
    form.show();

    if (QGuiApplication::platformName() == "offscreen")
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
