// A tree with check boxes on a Qt form, beside a label that follows the caret.
// Built against the installed package (find_package(mkTreeView) or pkg-config mkTreeView-qt).

#include <base/CodePage.h>
#include <mkTreeView/mkTreeView.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qtbackend::Install(app); // the control's windows, timers and input run on Qt's event loop

    QWidget form;
    form.setWindowTitle("Fruit");
    auto* layout = new QVBoxLayout(&form);
    auto* caption = new QLabel("Pick some fruit", &form);
    auto* w = new mkTreeViewWidget(&form);
    layout->addWidget(caption);
    layout->addWidget(w);

    TmkTreeView* tree = w->tree();
    // Check marks are drawn and toggled only with moCheckSupport among the options.
    tree->SetOptions(tree->GetOptions().Include(moCheckSupport));
    TmkTreeViewNodes* items = tree->GetItems();
    TmkTreeViewNode* fruit = items->AddChild(nullptr, "Fruit");
    fruit->SetCheckType(mktCheckBox); // the children of "Fruit" get check boxes
    items->AddChild(fruit, "Apples");
    items->AddChild(fruit, "Pears")->SetCheckState(mksChecked);
    items->AddChild(fruit, "Plums");
    fruit->Expand(false);

    // Node texts are Strings in the ANSI code page; Qt wants UTF-8.
    tree->OnChange = [caption](TObject*, TmkTreeViewNode* node) {
        caption->setText(QString::fromStdString(node ? AnsiToUtf8(node->GetText()) : String()));
    };
    tree->OnChecked = [](TObject*, TmkTreeViewNode* node) {
        std::printf("%s: %s\n", node->GetText().c_str(),
                    node->GetCheckState() == mksChecked ? "checked" : "not checked");
    };
    tree->SetSelection(fruit->GetFirstChild());

    form.resize(260, 220);
    form.show();
    w->setFocus();

    // Without a screen (the examples run offscreen in CI) the form is shown once and the program
    // ends, saying where the caret is.
    if (QGuiApplication::platformName() == "offscreen") {
        QTimer::singleShot(0, &app, [&] {
            std::printf("caret: %s\n", caption->text().toUtf8().constData());
            app.quit();
        });
    }
    return app.exec();
}
