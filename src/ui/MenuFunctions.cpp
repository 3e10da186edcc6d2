/*
 * Copies a choice control's items into a menu under the same numbering from 1, and can empty a
 * menu or leave one item selectable.
 */
#include "ui/MenuFunctions.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/foundation/String.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ControlDisplayName.h"

int SetupMenuFromPPDControl(const PPDXPopupControl* popup, platform::Menu* menu) {
    if (popup == nullptr || menu == nullptr)
        return 0;
    int number = 0;
    for (const _PopupItem& item : popup->Items()) {
        ++number;
        // Its display name, else its option keyword.
        const char* keyword = item.mKeyword;
        const platform::StringRef text =
            CopyDisplayName(item.mTranslation, keyword != nullptr ? keyword : "");
        // With three items and a two-item menu, the first two are renamed and the third is
        // appended.
        if (number <= menu->itemCount())
            menu->setItemText(number, *text);
        else if (menu->appendItem(*text) != platform::kToolkitOk)
            return 0;
    }
    return popup->ItemCount();
}

void resetMenu(platform::Menu* menu) {
    if (menu != nullptr)
        menu->deleteAllItems();
}

void EnableOnly1MenuItem(platform::Menu* menu, int item) {
    if (menu == nullptr)
        return;
    // Must precede enableItem, or the chosen item would be disabled too.
    menu->disableAllItems();
    menu->enableItem(item);
}
