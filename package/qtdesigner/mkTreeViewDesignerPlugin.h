#pragma once
// The tree-view control on Qt Designer's widget box: the plugin Designer (and QUiLoader) load to
// create mkTreeViewWidget, in the group of the component's palette page, with its palette
// bitmap as the icon and its class name as the tool tip, as the component palette shows them.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class mkTreeViewDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit mkTreeViewDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;
    QWidget* createWidget(QWidget* parent) override;

    bool isInitialized() const override;
    // Puts the control's platform on Qt's event loop unless the program did so itself (a
    // program that loads forms with QUiLoader has, Designer has not).
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    bool FInitialized = false;
};
