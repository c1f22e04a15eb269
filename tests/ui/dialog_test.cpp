// dialog_test.cpp: the dialog stack and its notifications, and the pop-up fade.
#include "game/ui/dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/services/accessibility.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace ui_test {
namespace {

using inkworm::Dialog;
using Log = std::vector<std::string>;

// Starts each test with two closed dialogs, Menu and ProgressInfo. The tests drive them through
// the static Dialog calls or the pointers, then compare the two static lists and log_, which holds
// the notifications in the order they came, as "opened X", "closed X" and "all closed".
class DialogStack : public UiTest {
  protected:
    // Neither pointer owns its dialog: the component lives on its scene object, so menu_ must not
    // be followed once that object has been destroyed.
    Dialog* menu_ = nullptr;
    Dialog* progress_ = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        engine::BuildScope scope;
        // Menu is made before ProgressInfo, and the tests that compare whole lists count on that
        // order.
        menu_ = &Make<Dialog>("Menu");
        progress_ = &Make<Dialog>("ProgressInfo");
    }
    // Gives the scene object the dialog's own name unless objectName says otherwise. The two can
    // differ because dialogs are opened by mDialogName, not by the object's name.
    template <class D>
    D& Make(const std::string& name, const std::string& objectName = "") {
        auto& d =
            engine::SceneObject::Create(objectName.empty() ? name : objectName).AddComponent<D>();
        d.mDialogName = name;
        return d;
    }
};

TEST_F(DialogStack, RegistersHiddenInCreationOrder) {
    EXPECT_EQ(Dialog::dialogs, (std::vector<Dialog*>{menu_, progress_}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_FALSE(menu_->gameObject().activeSelf());
}

// Of the four requests only the first has an effect, so the log holds a single "opened Menu".
TEST_F(DialogStack, TopDialogIsNotOpenedTwiceAndUnknownNamesDoNothing) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("menu");  // names are case-sensitive
    Dialog::OpenDialog("Nothing");
    EXPECT_EQ(log_, (Log{"opened Menu"}));
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu_}));
    EXPECT_TRUE(menu_->isOpened);
    EXPECT_TRUE(menu_->gameObject().activeSelf());
}

// An open dialog asked for again, from under another one or under an object name of its own
// that the top-of-stack test does not match, keeps its single entry: closing every dialog on
// screen empties the stack.
TEST_F(DialogStack, AnOpenDialogIsNeverStackedTwice) {
    // Opened by the name "Odd" while its object is called "OddObject", the mismatch that a
    // comparison with the object's name would miss.
    Dialog* odd = &Make<Dialog>("Odd", "OddObject");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("Odd");
    Dialog::OpenDialog("Odd");
    // Five requests leave three entries, and Menu keeps its place at the bottom: asking for it
    // again neither adds an entry nor moves it to the top.
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu_, progress_, odd}));
    EXPECT_EQ(log_, (Log{"opened Menu", "opened ProgressInfo", "opened Odd"}));
    // The closing order, top, bottom, then middle, shows that an entry can leave from anywhere in
    // the stack.
    for (Dialog* d : {odd, menu_, progress_}) d->CloseDialog();
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_EQ(log_.back(), "all closed");
}

TEST_F(DialogStack, ClosingTheUpperDialogKeepsTheLowerOpen) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu_, progress_}));
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log_, (Log{"opened Menu", "opened ProgressInfo", "closed ProgressInfo"}));
    Dialog::CloseDialog("Menu");
    EXPECT_EQ(log_.back(), "all closed");
    // The dialog's own "closed" comes before "all closed", so the entry before the last one is
    // checked too.
    EXPECT_EQ(log_[log_.size() - 2], "closed Menu");
    EXPECT_FALSE(menu_->gameObject().activeSelf());
}

TEST_F(DialogStack, CloseAllClosesOldestFirstAndAnnouncesTheEndOnce) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    log_.clear();
    Dialog::CloseAllDialogs();
    EXPECT_EQ(log_, (Log{"closed Menu", "closed ProgressInfo", "all closed"}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

// A handler of one close that closes the last other dialog: the stack empties once, and the end
// is announced once, by the close that emptied it.
TEST_F(DialogStack, AClosedHandlerClosingTheLastOtherAnnouncesTheEndOnce) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    // Runs inside Menu's close. The test on the name matters because closing ProgressInfo raises
    // the same event again, and that second call must do nothing.
    Dialog::Action_WasClosed.Add(this, "follow", [this](const std::string& n) {
        if (n == "Menu") progress_->CloseDialog();
    });
    log_.clear();
    menu_->CloseDialog();
    // The nested close of ProgressInfo finds itself last and raises "all closed"; when control
    // returns to Menu's close the stack is already empty, and it must not announce the end a
    // second time.
    EXPECT_EQ(log_, (Log{"closed Menu", "closed ProgressInfo", "all closed"}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

// The "closed" notification is sent even when nothing left the stack. "all closed" depends on the
// stack being empty afterwards: it follows in the first call, but not in the second, where Menu is
// still open.
TEST_F(DialogStack, ClosingADialogThatIsNotOpenStillAnnounces) {
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log_, (Log{"closed ProgressInfo", "all closed"}));
    Dialog::OpenDialog("Menu");
    log_.clear();
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log_, (Log{"closed ProgressInfo"}));
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu_}));
}

TEST_F(DialogStack, DestroyedDialogLeavesBothListsSilently) {
    Dialog::OpenDialog("Menu");
    log_.clear();
    engine::Destroy(menu_->gameObject());
    // The lists are checked after one step, by which time the destroyed object is gone. No
    // "closed" is expected, since destruction is not a close.
    h_.Step();
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_EQ(Dialog::dialogs, (std::vector<Dialog*>{progress_}));
}

TEST_F(DialogStack, PopUpReportsClosedAtOnceAndHidesAfterItsFade) {
    inkworm::PopUpDialog* popUp = nullptr;
    engine::CanvasGroup* group = nullptr;
    {
        engine::BuildScope scope;
        popUp = &Make<inkworm::PopUpDialog>("Fading");
        group = &popUp->gameObject().AddComponent<engine::CanvasGroup>();
        popUp->canvasGroup = group;
        popUp->mDialog = &engine::SceneObject::Create("Panel", &popUp->gameObject());
    }
    Dialog::OpenDialog("Fading");
    // Right after opening, the pop-up is still transparent and its panel stands at -80; the slide
    // ends at 80, and 0.55 s is just past the half second that it takes.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(popUp->mDialog->localPosition().y, -80);
    h_.Seconds(0.55);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(popUp->mDialog->localPosition().y, 80);

    Dialog::CloseDialog("Fading");
    // The state and the notifications change at once, while the object stays active for its fade:
    // still partly visible after 0.3 s, hidden by 0.6 s.
    EXPECT_FALSE(popUp->isOpened);
    EXPECT_EQ(log_.back(), "all closed");
    h_.Seconds(0.3);
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_GT(group->alpha, 0);
    h_.Seconds(0.3);
    EXPECT_FALSE(popUp->gameObject().activeSelf());

    // Opened again during a fade-out, it stays open.
    Dialog::OpenDialog("Fading");
    h_.Seconds(0.6);
    Dialog::CloseDialog("Fading");
    // Reopened 0.2 s into the half-second fade-out. The following wait of 1 s runs well past the
    // moment when the old fade would have hidden the object, so a leftover hide would show up
    // here.
    h_.Seconds(0.2);
    Dialog::OpenDialog("Fading");
    h_.Seconds(1);
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

// With less motion asked for, a pop-up's panel stands where the slide would end and only the
// fade plays, on the same half second; a jumping dialog fades without its bounce.
TEST_F(DialogStack, LessMotionKeepsTheFadesAndDropsTheSlideAndTheBounce) {
    struct Case {
        bool reduced;
        float panelStart;  // panel height the moment the pop-up opens
    };
    for (const Case& c : {Case{false, -80}, Case{true, 80}}) {
        SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
        // Set before the dialogs are built and opened, so the whole round runs under one setting.
        engine::Accessibility::SetReducedMotion(c.reduced);
        inkworm::PopUpDialog* popUp = nullptr;
        inkworm::JumpingDialog* jumping = nullptr;
        {
            engine::BuildScope scope;
            // The first round's dialogs are closed but not destroyed, so the second round needs
            // names of its own: PopF and JumpF, then PopR and JumpR.
            const std::string tag = c.reduced ? "R" : "F";
            popUp = &Make<inkworm::PopUpDialog>("Pop" + tag);
            popUp->canvasGroup = &popUp->gameObject().AddComponent<engine::CanvasGroup>();
            popUp->mDialog = &engine::SceneObject::Create("Panel", &popUp->gameObject());
            jumping = &Make<inkworm::JumpingDialog>("Jump" + tag);
            jumping->canvasGroup = &jumping->gameObject().AddComponent<engine::CanvasGroup>();
            jumping->mDialog = &engine::SceneObject::Create("Panel", &jumping->gameObject());
        }
        popUp->OpenDialog();
        jumping->OpenDialog();
        EXPECT_FLOAT_EQ(popUp->mDialog->localPosition().y, c.panelStart);
        // Keeps the peak of the panel's scale over the frames, because a bounce may already have
        // come back to 1 by the last one.
        float largest = 1;
        for (int frame = 0; frame < 12; ++frame) {
            h_.Step();
            largest = std::max(largest, jumping->mDialog->localScale().x);
        }
        // Checks both ways at once: full motion must exceed the scale of 1 by more than rounding,
        // reduced motion must not.
        EXPECT_EQ(largest > 1.001f, !c.reduced) << "the bounce";
        EXPECT_LT(popUp->canvasGroup->alpha, 1) << "the fade keeps its half second";
        EXPECT_GT(popUp->canvasGroup->alpha, 0);
        h_.Seconds(0.45);
        EXPECT_FLOAT_EQ(popUp->canvasGroup->alpha, 1);
        EXPECT_FLOAT_EQ(popUp->mDialog->localPosition().y, 80);
        popUp->CloseDialog();
        jumping->CloseDialog();
    }
    // The setting is static and would otherwise carry over into later tests.
    engine::Accessibility::SetReducedMotion(false);
}

}  // namespace
}  // namespace ui_test
