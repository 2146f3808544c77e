// Loads fruit.ui, a form made in Qt Designer with the tree's plugin, at run time through
// QUiLoader, shows it and prints its tree. QUiLoader finds the plugin in Qt's designer plugin
// folders (QT_PLUGIN_PATH names more).
//   form-from-designer [FORM.ui]

#include "PrintTree.h"

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QUiLoader>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtbackend::Install(app); // the control's windows, timers and input run on Qt's event loop

    QFile file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(FRUIT_FORM));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
        return 1;
    }
    QUiLoader loader;
    std::unique_ptr<QWidget> form(loader.load(&file));
    auto* widget = form ? form->findChild<mkTreeViewWidget*>() : nullptr;
    if (widget == nullptr) {
        std::fprintf(stderr, "no tree on the form: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    PrintTree(widget->tree());
    form->show();

    // Without a screen (the examples run offscreen in CI) the form is shown once and the
    // program ends.
    if (QGuiApplication::platformName() == "offscreen")
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
