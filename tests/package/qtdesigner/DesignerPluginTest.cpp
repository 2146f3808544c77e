// The Qt Designer plugin as Designer and QUiLoader load it: from its file, through
// QPluginLoader, answering the custom-widget interface with the widget box's entry and making
// the widget.

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <gtest/gtest.h>

#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

namespace {

QDesignerCustomWidgetInterface* LoadPlugin() {
    static QPluginLoader loader(QStringLiteral(MKTREE_DESIGNER_PLUGIN));
    QObject* instance = loader.instance();
    EXPECT_NE(instance, nullptr) << loader.errorString().toStdString();
    return qobject_cast<QDesignerCustomWidgetInterface*>(instance);
}

TEST(DesignerPlugin, AnswersTheWidgetBoxEntryOfTheComponent) {
    QDesignerCustomWidgetInterface* plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), "mkTreeViewWidget");
    EXPECT_EQ(plugin->group(), "Velmora");
    EXPECT_EQ(plugin->toolTip(), "TmkTreeView");
    EXPECT_EQ(plugin->includeFile(), "qtbackend/mkTreeViewWidget.h");
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_TRUE(plugin->domXml().contains("class=\"mkTreeViewWidget\""));
    // The palette bitmap of the design-time package, 24 pixels square.
    const QIcon icon = plugin->icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().value(0), QSize(24, 24));
}

TEST(DesignerPlugin, MakesTheTreeWidget) {
    QDesignerCustomWidgetInterface* plugin = LoadPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    auto* tree = dynamic_cast<mkTreeViewWidget*>(widget.get());
    ASSERT_NE(tree, nullptr);
    tree->tree()->GetItems()->AddChild(nullptr, "made by the plugin");
    EXPECT_EQ(tree->tree()->GetItems()->GetCount(), 1);
}

} // namespace
