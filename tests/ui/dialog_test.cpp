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

class DialogStack : public UiTest {
  protected:
    Dialog* menu = nullptr;
    Dialog* progress = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        engine::BuildScope scope;
        menu = &Make<Dialog>("Menu");
        progress = &Make<Dialog>("ProgressInfo");
    }
    template <class D>
    D& Make(const std::string& name, const std::string& objectName = "") {
        auto& d =
            engine::SceneObject::Create(objectName.empty() ? name : objectName).AddComponent<D>();
        d.m_DialogName = name;
        return d;
    }
};

TEST_F(DialogStack, RegistersHiddenInCreationOrder) {
    EXPECT_EQ(Dialog::dialogs, (std::vector<Dialog*>{menu, progress}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

TEST_F(DialogStack, TopDialogIsNotOpenedTwiceAndUnknownNamesDoNothing) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("menu");  // names are case-sensitive
    Dialog::OpenDialog("Nothing");
    EXPECT_EQ(log, (Log{"opened Menu"}));
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu}));
    EXPECT_TRUE(menu->IsOpened);
    EXPECT_TRUE(menu->gameObject().activeSelf());
}

// An open dialog asked for again, from under another one or under an object name of its own
// that the top-of-stack test does not match, keeps its single entry: closing every dialog on
// screen empties the stack.
TEST_F(DialogStack, AnOpenDialogIsNeverStackedTwice) {
    Dialog* odd = &Make<Dialog>("Odd", "OddObject");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("Odd");
    Dialog::OpenDialog("Odd");
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu, progress, odd}));
    EXPECT_EQ(log, (Log{"opened Menu", "opened ProgressInfo", "opened Odd"}));
    for (Dialog* d : {odd, menu, progress}) d->CloseDialog();
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_EQ(log.back(), "all closed");
}

TEST_F(DialogStack, ClosingTheUpperDialogKeepsTheLowerOpen) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu, progress}));
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log, (Log{"opened Menu", "opened ProgressInfo", "closed ProgressInfo"}));
    Dialog::CloseDialog("Menu");
    EXPECT_EQ(log.back(), "all closed");
    EXPECT_EQ(log[log.size() - 2], "closed Menu");
    EXPECT_FALSE(menu->gameObject().activeSelf());
}

TEST_F(DialogStack, CloseAllClosesOldestFirstAndAnnouncesTheEndOnce) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    log.clear();
    Dialog::CloseAllDialogs();
    EXPECT_EQ(log, (Log{"closed Menu", "closed ProgressInfo", "all closed"}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

// A handler of one close that closes the last other dialog: the stack empties once, and the end
// is announced once, by the close that emptied it.
TEST_F(DialogStack, AClosedHandlerClosingTheLastOtherAnnouncesTheEndOnce) {
    Dialog::OpenDialog("Menu");
    Dialog::OpenDialog("ProgressInfo");
    Dialog::Action_WasClosed.Add(this, "follow", [this](const std::string& n) {
        if (n == "Menu") progress->CloseDialog();
    });
    log.clear();
    menu->CloseDialog();
    EXPECT_EQ(log, (Log{"closed Menu", "closed ProgressInfo", "all closed"}));
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

TEST_F(DialogStack, ClosingADialogThatIsNotOpenStillAnnounces) {
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log, (Log{"closed ProgressInfo", "all closed"}));
    Dialog::OpenDialog("Menu");
    log.clear();
    Dialog::CloseDialog("ProgressInfo");
    EXPECT_EQ(log, (Log{"closed ProgressInfo"}));
    EXPECT_EQ(Dialog::activeDialogs, (std::vector<Dialog*>{menu}));
}

TEST_F(DialogStack, DestroyedDialogLeavesBothListsSilently) {
    Dialog::OpenDialog("Menu");
    log.clear();
    engine::Destroy(menu->gameObject());
    h.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_EQ(Dialog::dialogs, (std::vector<Dialog*>{progress}));
}

TEST_F(DialogStack, PopUpReportsClosedAtOnceAndHidesAfterItsFade) {
    inkworm::PopUpDialog* popUp = nullptr;
    engine::CanvasGroup* group = nullptr;
    {
        engine::BuildScope scope;
        popUp = &Make<inkworm::PopUpDialog>("Fading");
        group = &popUp->gameObject().AddComponent<engine::CanvasGroup>();
        popUp->m_CanvasGroup = group;
        popUp->m_Dialog = &engine::SceneObject::Create("Panel", &popUp->gameObject());
    }
    Dialog::OpenDialog("Fading");
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(popUp->m_Dialog->localPosition().y, -80);
    h.Seconds(0.55);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(popUp->m_Dialog->localPosition().y, 80);

    Dialog::CloseDialog("Fading");
    EXPECT_FALSE(popUp->IsOpened);
    EXPECT_EQ(log.back(), "all closed");
    h.Seconds(0.3);
    EXPECT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_GT(group->alpha, 0);
    h.Seconds(0.3);
    EXPECT_FALSE(popUp->gameObject().activeSelf());

    // Opened again during a fade-out, it stays open.
    Dialog::OpenDialog("Fading");
    h.Seconds(0.6);
    Dialog::CloseDialog("Fading");
    h.Seconds(0.2);
    Dialog::OpenDialog("Fading");
    h.Seconds(1);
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
        engine::Accessibility::SetReducedMotion(c.reduced);
        inkworm::PopUpDialog* popUp = nullptr;
        inkworm::JumpingDialog* jumping = nullptr;
        {
            engine::BuildScope scope;
            const std::string tag = c.reduced ? "R" : "F";
            popUp = &Make<inkworm::PopUpDialog>("Pop" + tag);
            popUp->m_CanvasGroup = &popUp->gameObject().AddComponent<engine::CanvasGroup>();
            popUp->m_Dialog = &engine::SceneObject::Create("Panel", &popUp->gameObject());
            jumping = &Make<inkworm::JumpingDialog>("Jump" + tag);
            jumping->m_CanvasGroup = &jumping->gameObject().AddComponent<engine::CanvasGroup>();
            jumping->m_Dialog = &engine::SceneObject::Create("Panel", &jumping->gameObject());
        }
        popUp->OpenDialog();
        jumping->OpenDialog();
        EXPECT_FLOAT_EQ(popUp->m_Dialog->localPosition().y, c.panelStart);
        float largest = 1;
        for (int frame = 0; frame < 12; ++frame) {
            h.Step();
            largest = std::max(largest, jumping->m_Dialog->localScale().x);
        }
        EXPECT_EQ(largest > 1.001f, !c.reduced) << "the bounce";
        EXPECT_LT(popUp->m_CanvasGroup->alpha, 1) << "the fade keeps its half second";
        EXPECT_GT(popUp->m_CanvasGroup->alpha, 0);
        h.Seconds(0.45);
        EXPECT_FLOAT_EQ(popUp->m_CanvasGroup->alpha, 1);
        EXPECT_FLOAT_EQ(popUp->m_Dialog->localPosition().y, 80);
        popUp->CloseDialog();
        jumping->CloseDialog();
    }
    engine::Accessibility::SetReducedMotion(false);
}

}  // namespace
}  // namespace ui_test
