/*
 * Keeps a ticket's items in a map and converts them to and from a property list. The typed value
 * reads pass through getAs and getValue to getItem, so they share the same statuses, while the
 * setters end in store, which checks the lock and records the client. toPropertyList and
 * fromPropertyList mirror each other and recurse into nested tickets. The file functions wrap that
 * pair, so a change to the stored form has to be made on both sides.
 */
#include "platform/printing/Ticket.h"

#include "platform/foundation/Boolean.h"
#include "platform/foundation/PropertyList.h"
#include "platform/printing/PrintStatus.h"

#include <cerrno>
#include <limits>

namespace platform {

namespace {

constexpr std::string_view kKindKey = "Kind";
constexpr std::string_view kItemsKey = "Items";
constexpr std::string_view kClientKey = "Client";
constexpr std::string_view kLockedKey = "Locked";
constexpr std::string_view kValueKey = "Value";
constexpr std::string_view kTicketKey = "Ticket";

// Reads the value of an item as T: 0, kPrintItemNotFound or kPrintWrongItemType.
template <class T>
int32_t getAs(const Ticket& ticket, std::string_view key, std::shared_ptr<const T>& out) {
    ValueRef value;
    int32_t status = ticket.getValue(key, value);
    if (status != kPrintNoError) {
        return status;
    }
    // The cast result is held in a local and tested before out is touched, which keeps the
    // caller's value intact on a type mismatch.
    auto typed = as<T>(value);
    if (!typed) {
        return kPrintWrongItemType;
    }
    out = std::move(typed);
    return kPrintNoError;
}

StringRef utf8String(std::string_view text) {
    StringRef string = String::fromUtf8(text);
    // An empty string stands in when fromUtf8 gives null, so callers can put the result in a
    // dictionary without a check.
    return string ? string : String::create();
}

} // namespace

Ticket::Ticket(std::string kind) : mKind(std::move(kind)) {}

TicketRef Ticket::create(std::string kind) {
    return std::make_shared<Ticket>(std::move(kind));
}

int32_t Ticket::getItem(std::string_view key, const Item** out) const {
    auto it = mItems.find(key);
    if (it == mItems.end()) {
        return kPrintItemNotFound;
    }
    // The pointer leads into mItems itself. It stays valid while other keys are added or removed,
    // but not after this item is removed or replaceItems swaps the set; a later store under the
    // same key changes the item it points to.
    if (out) {
        *out = &it->second;
    }
    return kPrintNoError;
}

int32_t Ticket::getValue(std::string_view key, ValueRef& out) const {
    const Item* item = nullptr;
    int32_t status = getItem(key, &item);
    if (status != kPrintNoError) {
        return status;
    }
    // A nested ticket has a null value, so a value read of it answers "wrong type" and not "not
    // found".
    if (!item->value) {
        return kPrintWrongItemType;
    }
    out = item->value;
    return kPrintNoError;
}

int32_t Ticket::getString(std::string_view key, StringRef& out) const {
    return getAs<String>(*this, key, out);
}

int32_t Ticket::getDictionary(std::string_view key, DictionaryRef& out) const {
    return getAs<Dictionary>(*this, key, out);
}

int32_t Ticket::getNumber(std::string_view key, NumberRef& out) const {
    return getAs<Number>(*this, key, out);
}

int32_t Ticket::getInt32(std::string_view key, int32_t& out) const {
    NumberRef number;
    int32_t status = getNumber(key, number);
    if (status != kPrintNoError) {
        return status;
    }
    // The range is tested on the 64-bit value before narrowing: 2147483647 passes, while
    // 2147483648 is the wrong type instead of wrapping to a negative number.
    if (number->isReal() || number->int64() < std::numeric_limits<int32_t>::min() ||
        number->int64() > std::numeric_limits<int32_t>::max()) {
        return kPrintWrongItemType;
    }
    out = static_cast<int32_t>(number->int64());
    return kPrintNoError;
}

int32_t Ticket::getArray(std::string_view key, ArrayRef& out) const {
    return getAs<Array>(*this, key, out);
}

int32_t Ticket::getTicket(std::string_view key, TicketRef& out) const {
    const Item* item = nullptr;
    int32_t status = getItem(key, &item);
    if (status != kPrintNoError) {
        return status;
    }
    // The counterpart of the check in getValue: an item that holds a plain value has no ticket.
    if (!item->ticket) {
        return kPrintWrongItemType;
    }
    out = item->ticket;
    return kPrintNoError;
}

// Common end of setValue and setTicket, which have already refused null. The lock tested is that
// of the item already stored; the new item's own flag takes effect from the next write. Once an
// item is stored as locked, neither a setter nor removeItem can change it, and only replaceItems,
// which skips this check, can put another in its place.
int32_t Ticket::store(std::string_view client, std::string_view key, Item item) {
    auto it = mItems.find(key);
    if (it != mItems.end() && it->second.locked) {
        return kPrintItemLocked;
    }
    item.client = std::string(client);
    // emplace leaves an existing key untouched, so replacing needs the assignment branch. The
    // lookup above serves both the lock test and this choice.
    if (it != mItems.end()) {
        it->second = std::move(item);
    } else {
        mItems.emplace(std::string(key), std::move(item));
    }
    return kPrintNoError;
}

int32_t Ticket::setValue(std::string_view client, std::string_view key, ValueRef value,
                         bool locked) {
    if (!value) {
        return kBadParameter;
    }
    // The empty client is a placeholder that store fills in.
    return store(client, key, Item{{}, locked, std::move(value), nullptr});
}

int32_t Ticket::setString(std::string_view client, std::string_view key, StringRef value,
                          bool locked) {
    return setValue(client, key, std::move(value), locked);
}

int32_t Ticket::setDictionary(std::string_view client, std::string_view key, DictionaryRef value,
                              bool locked) {
    return setValue(client, key, std::move(value), locked);
}

int32_t Ticket::setInt32(std::string_view client, std::string_view key, int32_t value,
                         bool locked) {
    return setValue(client, key, Number::createInt32(value), locked);
}

int32_t Ticket::setTicket(std::string_view client, std::string_view key, TicketRef ticket,
                          bool locked) {
    if (!ticket) {
        return kBadParameter;
    }
    return store(client, key, Item{{}, locked, nullptr, std::move(ticket)});
}

int32_t Ticket::removeItem(std::string_view key) {
    auto it = mItems.find(key);
    if (it == mItems.end()) {
        return kPrintItemNotFound;
    }
    // Same rule as in store; without it a locked item could be changed by removing it and setting
    // it again.
    if (it->second.locked) {
        return kPrintItemLocked;
    }
    mItems.erase(it);
    return kPrintNoError;
}

std::vector<std::string> Ticket::keys() const {
    std::vector<std::string> keys;
    keys.reserve(mItems.size());
    for (const auto& entry : mItems) {
        keys.push_back(entry.first);
    }
    return keys;
}

DictionaryRef Ticket::toPropertyList() const {
    auto items = MutableDictionary::create();
    for (const auto& [key, item] : mItems) {
        auto entry = MutableDictionary::create();
        entry->set(kClientKey, utf8String(item.client));
        entry->set(kLockedKey, Boolean::create(item.locked));
        // Exactly one of the two keys is written per item, which fromPropertyList insists on when
        // reading back.
        if (item.ticket) {
            entry->set(kTicketKey, item.ticket->toPropertyList());
        } else {
            entry->set(kValueKey, item.value);
        }
        items->set(utf8String(key), entry);
    }
    auto plist = MutableDictionary::create();
    plist->set(kKindKey, utf8String(mKind));
    plist->set(kItemsKey, items);
    return plist;
}

TicketRef Ticket::fromPropertyList(const Dictionary& plist) {
    auto kind = plist.get<String>(kKindKey);
    auto items = plist.get<Dictionary>(kItemsKey);
    // Both keys are required, but Items may be an empty dictionary, which gives a ticket without
    // items.
    if (!kind || !items) {
        return nullptr;
    }
    auto ticket = Ticket::create(kind->utf8());
    for (const auto& [keyValue, entryValue] : *items) {
        auto key = as<String>(keyValue);
        auto entry = as<Dictionary>(entryValue);
        if (!key || !entry) {
            return nullptr;
        }
        auto client = entry->get<String>(kClientKey);
        auto locked = entry->get<Boolean>(kLockedKey);
        ValueRef value = entry->get(kValueKey);
        auto nested = entry->get<Dictionary>(kTicketKey);
        // The comparison is true when Value and Ticket are both present or both absent, and either
        // case is rejected. With only Value present it reads false == true, so the entry is
        // accepted.
        if (!client || !locked || (value == nullptr) == (nested == nullptr)) {
            return nullptr;
        }
        Item item{client->utf8(), locked->value(), value, nullptr};
        if (nested) {
            // A malformed ticket at any depth returns null through each level, and the partly
            // filled tickets are dropped on the way.
            item.ticket = fromPropertyList(*nested);
            if (!item.ticket) {
                return nullptr;
            }
        }
        // Written straight to the map, since the item already carries its client and lock. Going
        // through store would refuse a repeated key whose first entry was locked; here the later
        // entry wins.
        ticket->mItems.insert_or_assign(key->utf8(), std::move(item));
    }
    return ticket;
}

int32_t Ticket::writeToFile(const std::string& path) const {
    // The temporary dictionary lives until the end of the full expression, so the reference stays
    // valid throughout the write.
    return writePropertyListFile(path, *toPropertyList(), kPrivateFileMode);
}

int32_t Ticket::readFromFile(const std::string& path, TicketRef& out) {
    int error = 0;
    ValueRef plist = readPropertyListFile(path, &error);
    if (!plist) {
        // EINVAL from the reader is reported as a malformed ticket; other errors pass through as
        // they are.
        return error == EINVAL ? kPrintMalformedTicket : error;
    }
    auto dictionary = as<Dictionary>(plist);
    // A file whose top level is some other property-list type, such as an array, ends up as
    // malformed too.
    TicketRef ticket = dictionary ? fromPropertyList(*dictionary) : nullptr;
    if (!ticket) {
        return kPrintMalformedTicket;
    }
    out = std::move(ticket);
    return kPrintNoError;
}

} // namespace platform
