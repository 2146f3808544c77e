// Check marks across a tree stream: what a program reads of every node's mark (its check state,
// its state image, whether it is enabled) is the same after a save and a load, and after the
// window is made again, however the tree was built; and loading asks and reports the mark of
// every node it reads.

#include "TreeFixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace mktest {
namespace {

// Builds trees with check marks, writes the marks out as one line of text, and compares that text
// after the tree has gone through a file or through a new window. SaveAndLoad saves the current
// tree, replaces it by a fresh one and loads the file there, so node pointers taken before it must
// not be used afterwards. Marks is the common yardstick: it reads each node through its public
// getters, so the tests compare what a program would see and not how the stream is laid out. File
// names one temporary file for the running process, and whoever writes it removes it.
class CheckRoundTripTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        AddOptions({moCheckSupport});
        // The process id keeps test processes that run at the same time from overwriting each
        // other's file.
        File = (std::filesystem::temp_directory_path() /
                ("mktree-checks-" + std::to_string(::getpid()) + ".mkt"))
                   .string();
    }
    // Per node in absolute order: "text:state/image", with "/off" for a disabled node.
    std::string Marks() const {
        std::string out;
        for (TmkTreeViewNode* node = Items->GetFirstNode(); node != nullptr;
             node = node->GetNext()) {
            // A checked box called Tick reads "Tick:1/2", and a disabled unchecked one called Off
            // reads "Off:0/3/off". State and image are both written because they can disagree, and
            // a load has to bring back each of them.
            out += (out.empty() ? "" : " ") + node->GetText() + ":" +
                   std::to_string(node->GetCheckState()) + "/" +
                   std::to_string(node->GetStateIndex()) + (node->GetEnabled() ? "" : "/off");
        }
        return out;
    }
    // Saves the tree to a file and loads it into a fresh tree (made with the same options).
    void SaveAndLoad() {
        Tree->SaveToFile(File, true);
        Restart();
        Tree->LoadFromFile(File);
        std::filesystem::remove(File);
    }
    std::string File;
};

TEST_F(CheckRoundTripTest, ASaveAndALoadGiveBackTheMarksAProgramSaw) {
    struct Row {
        const char* Name;
        // Gets the collection as an argument because Restart replaces the tree between runs, and a
        // captured collection would belong to an earlier one.
        std::function<void(TmkTreeViewNodes*)> Build;
    };
    const Row rows[] = {
        {"a three-state node checked before its last child came",
         [](TmkTreeViewNodes* I) {
             auto* work = I->AddChild(nullptr, "Work");
             work->SetCheckType(mktCheckBoxGrayed);
             auto* rep = I->AddChild(work, "Report");
             rep->SetCheckType(mktCheckBox);
             // Draft is the only child at this moment, so Report follows it to checked. Review
             // then arrives unchecked, and a load that derived Report afresh from both children
             // could give another state than the one the program saw.
             I->AddChild(rep, "Draft")->SetCheckState(mksChecked);
             I->AddChild(rep, "Review");
         }},
        {"a three-state node checked, its children's type set after them",
         [](TmkTreeViewNodes* I) {
             auto* work = I->AddChild(nullptr, "Work");
             work->SetCheckType(mktCheckBoxGrayed);
             auto* rep = I->AddChild(work, "Report");
             I->AddChild(rep, "Draft");
             I->AddChild(rep, "Review");
             // The children have no check type yet, so this check cannot mark them; they get their
             // type, with unchecked marks, only on the next line.
             rep->SetCheckState(mksChecked);
             rep->SetCheckType(mktCheckBox);
         }},
        {"a three-state node clicked to partly checked over unchecked children",
         [](TmkTreeViewNodes* I) {
             auto* work = I->AddChild(nullptr, "Work");
             work->SetCheckType(mktCheckBoxGrayed);
             auto* rep = I->AddChild(work, "Report");
             rep->SetCheckType(mktCheckBox);
             I->AddChild(rep, "Draft");
             // The first click on an unchecked three-state node makes it partly checked, a state
             // that unchecked children would not produce by themselves.
             rep->DoCheckClick();
         }},
        {"a three-state node checked over its only child, which is disabled",
         [](TmkTreeViewNodes* I) {
             auto* work = I->AddChild(nullptr, "Work");
             work->SetCheckType(mktCheckBoxGrayed);
             auto* rep = I->AddChild(work, "Report");
             rep->SetCheckType(mktCheckBoxGrayed);
             I->AddChild(rep, "Draft")->SetEnabled(false);
             // The disabled child does not take the check from its parent, so Report's mark and
             // Draft's mark need not agree.
             rep->SetCheckState(mksChecked);
         }},
        {"a disabled three-state node that follows its children",
         [](TmkTreeViewNodes* I) {
             auto* work = I->AddChild(nullptr, "Work");
             work->SetCheckType(mktCheckBoxGrayed);
             auto* rep = I->AddChild(work, "Report");
             rep->SetCheckType(mktCheckBox);
             auto* draft = I->AddChild(rep, "Draft");
             // Disabled before Draft is checked, so the change can reach Report only by way of its
             // child and not by a direct set, which a disabled node ignores.
             rep->SetEnabled(false);
             draft->SetCheckState(mksChecked);
         }},
        {"a checked three-state node disabled and enabled again",
         [](TmkTreeViewNodes* I) {
             I->SetCheckType(mktCheckBoxGrayed);
             auto* leaf = I->AddChild(nullptr, "Leaf");
             leaf->SetCheckState(mksChecked);
             // Disabling and enabling leaves a checked three-state node with the partly checked
             // image: state 1 with image 4, where a plain check gives image 2. A load that worked
             // out the image from the state alone would lose this.
             leaf->SetEnabled(false);
             leaf->SetEnabled(true);
         }},
        {"check boxes over nodes that were partly checked",
         [](TmkTreeViewNodes* I) {
             auto* box = I->AddChild(nullptr, "Box");
             box->SetCheckType(mktCheckBoxGrayed);
             I->AddChild(box, "Half")->SetCheckState(mksCheckedGrayed);
             I->AddChild(box, "Full")->SetCheckState(mksChecked);
             // Changes the type while Half is partly checked, a state that a plain check box does
             // not store when it is set.
             box->SetCheckType(mktCheckBox);
         }},
        {"check boxes over push buttons",
         [](TmkTreeViewNodes* I) {
             auto* box = I->AddChild(nullptr, "Box");
             I->AddChild(box, "Name");
             // Gives Name the push button's own state first, so the change to check boxes starts
             // from a state that belongs to another type.
             box->SetCheckType(mktTextButton);
             box->SetCheckType(mktCheckBox);
         }},
        {"a checked radio button moved into a group with its own",
         [](TmkTreeViewNodes* I) {
             auto* one = I->AddChild(nullptr, "One");
             auto* two = I->AddChild(nullptr, "Two");
             I->AddChild(one, "Red");
             I->AddChild(two, "Small");
             I->AddChild(two, "Large");
             one->SetCheckType(mktRadioButton);
             two->SetCheckType(mktRadioButton);
             // Setting the radio type checked the first child of each group, Red and Small. The
             // move brings a checked button into a group that already has one, and the stream must
             // give back whatever the tree made of that.
             one->GetFirstChild()->MoveTo(two, naAddChild);
         }},
        {"a checked box moved under a node without marks",
         [](TmkTreeViewNodes* I) {
             auto* box = I->AddChild(nullptr, "Box");
             auto* plain = I->AddChild(nullptr, "Plain");
             box->SetCheckType(mktCheckBox);
             auto* tick = I->AddChild(box, "Tick");
             tick->SetCheckState(mksChecked);
             // Tick was marked under Box's type but now stands under Plain, which has no type from
             // which a load could work out the mark.
             tick->MoveTo(plain, naAddChild);
         }},
        {"radio buttons whose first is disabled, and a push button added after its type",
         [](TmkTreeViewNodes* I) {
             auto* size = I->AddChild(nullptr, "Size");
             I->AddChild(size, "Tiny")->SetEnabled(false);
             I->AddChild(size, "Small");
             // Tiny is disabled, so the radio type checks Small, the first enabled child.
             size->SetCheckType(mktRadioButton);
             auto* text = I->AddChild(nullptr, "Text");
             text->SetCheckType(mktTextButton);
             // A node added after the type was set shows the button image but stays unchecked,
             // 0/9, whereas a child present when the type is set gets the button's own state, 4/9.
             I->AddChild(text, "Name");
         }},
    };
    for (const Row& row : rows) {
        for (const bool file : {true, false}) {
            SCOPED_TRACE(std::string(row.Name) + (file ? ", through a file" : ", re-created"));
            Restart();
            row.Build(Items);
            Tree->FullExpand();
            // Taken from the live tree instead of written out as a constant: the rule under test
            // is that nothing changes, whatever marks the build steps led to.
            const std::string before = Marks();
            if (file)
                SaveAndLoad();
            else
                Tree->SetBorderStyle(bsNone); // the nodes go to the next window as a stream
            EXPECT_EQ(Marks(), before);
        }
    }
}

// A tree saved while check images were off has no state images; loaded with them, each node
// shows the image of the mark it has, in its enabled or disabled form.
TEST_F(CheckRoundTripTest, NodesSavedWithoutCheckImagesGetTheImagesOfTheirMarks) {
    TTreeOptions options = Tree->GetOptions();
    // Must come before the nodes are made, so that their states are set while no images are
    // assigned.
    Tree->SetOptions(options.Exclude(moCheckSupport));
    TmkTreeViewNode* boxes = Items->AddChild(nullptr, "Boxes");
    boxes->SetCheckType(mktCheckBox);
    Items->AddChild(boxes, "Tick")->SetCheckState(mksChecked);
    Items->AddChild(boxes, "Off")->SetEnabled(false);
    TmkTreeViewNode* grey = Items->AddChild(nullptr, "Grey");
    grey->SetCheckType(mktCheckBoxGrayed);
    Items->AddChild(grey, "Half")->SetCheckState(mksCheckedGrayed);
    TmkTreeViewNode* radios = Items->AddChild(nullptr, "Radios");
    Items->AddChild(radios, "On");
    Items->AddChild(radios, "Other");
    // Set after both children exist, so the type change itself checks On, the first enabled one.
    radios->SetCheckType(mktRadioButton);
    TmkTreeViewNode* texts = Items->AddChild(nullptr, "Texts");
    texts->SetCheckType(mktTextButton);
    // Added after the type was set, so its state stays 0 although the type is a push button; only
    // the image shows the button.
    Items->AddChild(texts, "Name")->SetEnabled(false);
    ASSERT_EQ(Items->GetFirstNode()->GetStateIndex(), -1) << "no images were written";
    SaveAndLoad();
    // The image follows from type, state and enabling together: 2 is a checked box, 3 a disabled
    // unchecked one, 4 a partly checked one, 6 and 5 a radio button on and off, 13 a disabled push
    // button. The top-level nodes keep -1, since the collection was given no type.
    EXPECT_EQ(Marks(), "Boxes:0/-1 Tick:1/2 Off:0/3/off Grey:0/-1 Half:3/4 Radios:0/-1 On:1/6 "
                       "Other:0/5 Texts:0/-1 Name:0/13/off");
}

// Loading asks for and reports the mark of every node it reads, marked or not, parents before
// their children; a refusal keeps that node unchecked and takes its report away.
TEST_F(CheckRoundTripTest, LoadingAsksAndReportsTheMarkOfEveryNodeItReads) {
    struct Row {
        const char* Name;
        const char* Refused;
        std::vector<std::string> Events;
        TCheckState BoxAfter;
    };
    const Row rows[] = {
        {"every node asked and reported",
         "",
         {"Checking:Box", "Checked:Box", "Checking:Plain", "Checked:Plain", "Checking:Last",
          "Checked:Last"},
         mksChecked},
        {"a refused node is not reported",
         "Box",
         {"Checking:Box", "Checking:Plain", "Checked:Plain", "Checking:Last", "Checked:Last"},
         mksUnchecked},
    };
    // Governs the top-level nodes Box and Last only. Plain hangs under Box, which has no type for
    // its children, so it is the unmarked node that must still be asked and reported.
    Items->SetCheckType(mktCheckBox);
    TmkTreeViewNode* box = Items->AddChild(nullptr, "Box");
    box->SetCheckState(mksChecked);
    Items->AddChild(box, "Plain");
    Items->AddChild(nullptr, "Last");
    // Saved once for both rows, so the file is removed after the loop and not through SaveAndLoad.
    Tree->SaveToFile(File, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        Spy();
        const std::string refused = row.Refused;
        // Assigned after Spy, so that it takes the place of the spy's own handler and can refuse;
        // the spy goes on recording the Checked reports.
        Tree->OnChecking = [&](TObject*, TmkTreeViewNode* Node, bool& CanCheck) {
            Events.push_back("Checking:" + Name(Node));
            CanCheck = Name(Node) != refused;
        };
        Tree->LoadFromFile(File);
        // Loading may record other events too. Only entries that begin with "Check" are kept,
        // which covers both Checking and Checked, since rfind from position 0 matches at the start
        // alone.
        std::erase_if(Events, [](const std::string& E) { return E.rfind("Check", 0) != 0; });
        EXPECT_EQ(Events, row.Events);
        EXPECT_EQ(Items->GetFirstNode()->GetCheckState(), row.BoxAfter);
    }
    std::filesystem::remove(File);
}

} // namespace
} // namespace mktest
