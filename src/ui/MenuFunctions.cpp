#include "ui/MenuFunctions.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/ToolkitStatus.h"

namespace {

// What the menu shows for item: its display name, else its option keyword.
platform::StringRef ItemText(const _PopupItem& item) {
    if (item.mTranslation && !item.mTranslation->empty())
        return item.mTranslation;
    const char* keyword = item.mKeyword;
    platform::StringRef text = platform::String::fromBytes(keyword != nullptr ? keyword : "",
                                                           platform::TextEncoding::Iso8859_1);
    return text ? text : platform::String::create();
}

} // namespace

int SetupMenuFromPPDControl(const PPDXPopupControl* popup, platform::Menu* menu) {
    if (popup == nullptr || menu == nullptr)
        return 0;
    int number = 0;
    for (const _PopupItem& item : popup->Items()) {
        ++number;
        const platform::StringRef text = ItemText(item);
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
    menu->disableAllItems();
    menu->enableItem(item);
}
