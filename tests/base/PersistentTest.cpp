/*
 * Checks how objects copy themselves into one another. TBrush::Assign handles a pen as source and
 * passes anything else to TPersistent::Assign, which turns to the source's AssignTo, where a brush
 * can fill a pen. A pair that neither side knows ends in an EConvertError naming both classes,
 * which AssignMessage turns into text to compare.
 */
#include <base/Classes.h>
#include <base/Consts.h>
#include <base/Exceptions.h>

#include <Raises.h>

#include <gtest/gtest.h>

namespace {

class TPen : public TPersistent {
public:
    int Width = 1;
};

// A brush reads pens: it knows the pen class, which the pen does not know of brushes.
class TBrush : public TPersistent {
public:
    int Size = 0;
    void Assign(TPersistent* Source) override {
        if (auto* pen = dynamic_cast<TPen*>(Source)) {
            Size = pen->Width;
            return;
        }
        TPersistent::Assign(Source);
    }

protected:
    // A brush can also write itself into a pen.
    void AssignTo(TPersistent* Dest) override {
        if (auto* pen = dynamic_cast<TPen*>(Dest)) {
            pen->Width = Size;
            return;
        }
        TPersistent::AssignTo(Dest);
    }
};

namespace inner {
// Sits in a namespace to show that messages carry the bare class name.
class TNested : public TPersistent {};
} // namespace inner

std::string AssignMessage(TPersistent& dest, TPersistent* source) {
    try {
        dest.Assign(source);
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

TEST(Persistent, AssignWithoutAKnownPairNamesBothClasses) {
    TPen pen;
    TBrush brush;
    inner::TNested nested;
    EXPECT_EQ(AssignMessage(brush, &nested), "Cannot assign a TNested to a TBrush");
    EXPECT_EQ(AssignMessage(nested, &pen), "Cannot assign a TPen to a TNested");
    EXPECT_EQ(AssignMessage(pen, nullptr), "Cannot assign a nil to a TPen");
}

TEST(Persistent, AssignUsesWhicheverSideKnowsTheOther) {
    TPen pen;
    pen.Width = 5;
    TBrush brush;
    brush.Assign(&pen);
    EXPECT_EQ(brush.Size, 5);
    brush.Size = 9;
    // TPen has no Assign of its own, so the inherited one hands the pen to the brush's AssignTo.
    pen.Assign(&brush);
    EXPECT_EQ(pen.Width, 9);
}

TEST(Classes, ListErrorFormatsTheOffendingValue) {
    EXPECT_TRUE(Raises<EListError>([&] { ListError(SListIndexError, -1); },
                                   "List index out of bounds (-1)"));
}

} // namespace
