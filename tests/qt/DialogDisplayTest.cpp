// The standard dialogs' filter strings as Qt's file dialog takes them.

#include <qtbackend/QtDialogDisplay.h>

#include <gtest/gtest.h>

namespace {

// A filter string alternates descriptions and patterns between bars. Semicolons inside a pattern
// become spaces, and a description without a pattern yields no entry.
TEST(DialogDisplay, FilterPairsBecomeQtNameFilters) {
    struct Row {
        const char* Filter;
        QStringList Expected;
    } rows[] = {
        {"mkTreeView  file|*.mkt", {"mkTreeView  file (*.mkt)"}},
        {"Trees|*.mkt;*.txt|All files|*.*", {"Trees (*.mkt *.txt)", "All files (*.*)"}},
        {"Lonely description", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Filter);
        EXPECT_EQ(qtbackend::QtDialogDisplay::NameFilters(row.Filter), row.Expected);
    }
}

// No dialog display is installed here, so Execute must return false at once rather than wait for a
// user.
TEST(DialogDisplay, WithoutADisplayDialogsAnswerCancel) {
    TOpenDialog open(nullptr);
    TColorDialog colour(nullptr);
    EXPECT_FALSE(open.Execute());
    EXPECT_FALSE(colour.Execute());
}

} // namespace
