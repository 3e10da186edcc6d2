#pragma once

// What the basic panel's tests share: the widgets' test base (the toolkit started
// once, the plug-in bundle the default, windows disposed after each test,
// snapshots to $KZO_SNAPSHOT_DIR) and a host of the panel (tests/support/PanelHost.h)
// that goes before the windows do.

#include "PanelHost.h"
#include "WidgetTestSupport.h"

#include "ui/PPDTree.h"
#include "ui/UI_CheckBoxControl.h"
#include "ui/UI_Panel.h"
#include "ui/UI_PopupControl.h"

#include "platform/toolkit/Input.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ToolkitSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace panel_test {

using widget_test::Utf8;

inline platform::ControlId Id(const char* signature, int32_t number) {
    return platform::makeControlId(signature, number);
}

class PanelTest : public widget_test::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        mHost.emplace();
        gIgnoreButtonEvents = false;
    }
    void TearDown() override {
        mHost.reset();
        gIgnoreButtonEvents = false;
        WidgetTest::TearDown();
    }

    PanelHost& Host() { return *mHost; }
    UI_Panel& Panel() { return mHost->Panel(); }
    platform::Window& Window() { return mHost->Window(); }

    // The panel on setup's printer, shown.
    UI_Panel& Shown(const PanelHostSetup& setup = {}) {
        UI_Panel& panel = mHost->Build(setup);
        mHost->Show();
        return panel;
    }

    // What each row shows, from row 0: "popup <keyword>", "check <keyword>" or
    // "empty", judged by the controls the user sees.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int32_t r = 0; r < UI_Panel::kRowCount; ++r) {
            const platform::ControlRef popup = Window().findControl(Id("Cntl", 2000 + r));
            const platform::ControlRef check = Window().findControl(Id("Cntl", 3000 + r));
            const bool popupShown = popup && popup->isVisible();
            const bool checkShown = check && check->isVisible();
            if (popupShown && Panel().PopupRow(r) != nullptr)
                rows.push_back("popup " + Keyword(Panel().PopupRow(r)->Popup()));
            else if (checkShown && Panel().CheckBoxRow(r) != nullptr)
                rows.push_back("check " + Utf8(check->title()));
            else if (popupShown || checkShown)
                rows.push_back("shown without a widget");
            else
                rows.push_back("empty");
        }
        while (!rows.empty() && rows.back() == "empty")
            rows.pop_back();
        return rows;
    }

    // The text a pop-up shows: its chosen item's.
    std::string PopupText(int32_t row) {
        const platform::ControlRef popup = Window().findControl(Id("Cntl", 2000 + row));
        if (!popup || popup->menu() == nullptr)
            return "<no pop-up>";
        return Utf8(popup->menu()->itemText(popup->value()));
    }

    // The title of the row whose pop-up this is, as the user reads it.
    std::string Keyword(const platform::ControlRef& popup) {
        const platform::ControlRef title =
            Window().findControl(Id("Ttle", popup ? popup->id().id : 0));
        return title ? Utf8(title->text()) : "<no title>";
    }

    // The visible row titles (pop-up titles and check-box titles), in row order.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const std::string& row : Rows())
            titles.push_back(row.substr(row.find(' ') + 1));
        return titles;
    }

    std::optional<PanelHost> mHost;
};

} // namespace panel_test
