/*
 * Builds models by hand, without a PPD, and checks what holds for the model object itself.
 * Elements are handed over as unique_ptr and then linked through the raw pointers that the Add
 * calls return, so the model owns them while pages, panes, roll-downs and shortcuts merely point
 * to them. Counters that outlive the model show whether each element was destroyed exactly once.
 * The other tests cover the display options shared between models and the state of a new model.
 */
#include "PPDX/KZOPPD.h"

#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace modeltest;

namespace {

// Counts destructions of any model class. The counter is not owned and must outlive the object.
template <class Base> class Counted : public Base {
public:
    template <class... Args>
    explicit Counted(int* destroyed, Args&&... args)
        : Base(std::forward<Args>(args)...), mDestroyed(destroyed) {}
    ~Counted() override { ++*mDestroyed; }

private:
    int* mDestroyed;
};

TEST(KZOPPD, DestroysEveryElementOnceHoweverOftenItIsListed) {
    int controls = 0;
    int groups = 0;
    int pages = 0;
    {
        KZOPPD model;
        auto* page = model.AddProperty(
            std::make_unique<Counted<PPDXProperty>>(&pages, "Page", U("Page"), true, true, true));
        auto* pane = model.AddGroup(
            std::make_unique<Counted<PPDXScrollPane>>(&groups, "Pane", U("Pane"), true));
        auto* rollDown = model.AddGroup(
            std::make_unique<Counted<PPDXRollDown>>(&groups, "Finishing", U("F"), true));
        model.AddGroup(std::make_unique<Counted<PPDXGroup>>(&groups, "Plain", U("Plain"), true));
        page->SetScrollDown(pane);
        pane->SetParent(page);
        rollDown->SetParent(pane);
        // From here two lists name the roll-down, but only the model may delete it.
        pane->RollDowns()->Add(rollDown);
        for (const char* keyword : {"*A", "*B", "*C"}) {
            auto control = std::make_unique<FakeControl>(keyword, kControlJobNote, true, &controls);
            control->SetParent(rollDown);
            rollDown->Controls()->Add(model.AddControl(std::move(control)));
        }
        model.AddControl(std::make_unique<FakeControl>("*Orphan", kControlPlain, true, &controls));
        // The shortcut list names controls the model already owns.
        PointerList<PPDXControl> shortcutList;
        for (PPDXControl* c = model.GetControls()->FirstJobNote(); c != nullptr;
             c = model.GetControls()->NextJobNote())
            shortcutList.PushBack(c);
        model.SetShortcuts(std::make_unique<PPDXShortcuts>(shortcutList));
        // One page, three groups and four controls make 8; the shortcuts add none.
        EXPECT_EQ(model.ElementCount(), 8u);
        EXPECT_EQ(controls + groups + pages, 0);
    }
    // Three controls from the loop and "*Orphan"; a second delete would raise the count.
    EXPECT_EQ(controls, 4);
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(pages, 1);
}

TEST(KZOPPD, DisplayOptionsAreOneValueForEveryModel) {
    KZOPPD first;
    KZOPPD second;
    // Set after both models exist, so neither can be showing a copy taken at construction.
    const ScopedDisplayOptions hidden(kDisplayIncludeHidden);
    EXPECT_EQ(first.Options(), kDisplayIncludeHidden);
    EXPECT_EQ(second.Options(), kDisplayIncludeHidden);
}

TEST(KZOPPD, NewModelHasEmptyCollectionsAndAFacade) {
    KZOPPD model;
    ASSERT_NE(model.GetControls(), nullptr);
    ASSERT_NE(model.GetGroups(), nullptr);
    ASSERT_NE(model.GetProperties(), nullptr);
    ASSERT_NE(model.GetShortcuts(), nullptr);
    EXPECT_NE(model.GetUIConstraints(), nullptr);
    EXPECT_TRUE(model.GetControls()->Empty());
    EXPECT_TRUE(model.GetGroups()->Empty());
    EXPECT_TRUE(model.GetProperties()->Empty());
    EXPECT_EQ(model.GetShortcuts()->First(), nullptr);
}

} // namespace
