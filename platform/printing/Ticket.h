#pragma once

// A print-system ticket: a set of items by key, each filed under the client that
// stored it and marked locked or not. An item holds a value (string, number,
// dictionary, array, ...) or a nested ticket (the paper-info ticket inside a page
// format). Tickets are shared: the session keeps them alive and hands out
// 32-bit reference numbers for them (see PrintSession.h).

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Ticket;
using TicketRef = std::shared_ptr<Ticket>;

// Kinds of ticket the print system makes; the kind is kept in the file form.
inline constexpr std::string_view kPrinterInfoTicketKind = "PrinterInfo";
inline constexpr std::string_view kPrintSettingsTicketKind = "PrintSettings";
inline constexpr std::string_view kPageFormatTicketKind = "PageFormat";
inline constexpr std::string_view kPaperInfoTicketKind = "PaperInfo";

class Ticket {
public:
    struct Item {
        std::string client;
        bool locked = false;
        ValueRef value;   // null when the item is a nested ticket
        TicketRef ticket; // null when the item is a value
    };

    explicit Ticket(std::string kind);
    static TicketRef create(std::string kind);

    const std::string& kind() const { return mKind; }

    // Item reads. Each answers 0 and sets out when an item of the asked kind
    // exists under key; kPrintItemNotFound when there is none (out unchanged) and
    // kPrintWrongItemType when the item holds something else (out unchanged).

    // Tests for an item; out, when given, receives it (owned by the ticket).
    int32_t getItem(std::string_view key, const Item** out = nullptr) const;
    int32_t getValue(std::string_view key, ValueRef& out) const;
    int32_t getString(std::string_view key, StringRef& out) const;
    int32_t getDictionary(std::string_view key, DictionaryRef& out) const;
    int32_t getNumber(std::string_view key, NumberRef& out) const;
    // An integer number that fits 32 bits; a real or wider number is the wrong type.
    int32_t getInt32(std::string_view key, int32_t& out) const;
    int32_t getArray(std::string_view key, ArrayRef& out) const;
    int32_t getTicket(std::string_view key, TicketRef& out) const;

    // Item writes: store or replace the item under key for client. A null value or
    // ticket is kBadParameter; a locked item keeps its value and answers
    // kPrintItemLocked. 0 when stored.
    int32_t setValue(std::string_view client, std::string_view key, ValueRef value,
                     bool locked = false);
    int32_t setString(std::string_view client, std::string_view key, StringRef value,
                      bool locked = false);
    int32_t setDictionary(std::string_view client, std::string_view key, DictionaryRef value,
                          bool locked = false);
    int32_t setInt32(std::string_view client, std::string_view key, int32_t value,
                     bool locked = false);
    int32_t setTicket(std::string_view client, std::string_view key, TicketRef ticket,
                      bool locked = false);

    // Removes the item under key: 0, kPrintItemNotFound, or kPrintItemLocked.
    int32_t removeItem(std::string_view key);

    // The keys of all items, in key order.
    std::vector<std::string> keys() const;

    // Every item as it is now, and a way to put such a set back whole (values and
    // nested tickets are shared, not copied): a caller that stores several items
    // can undo them all when a later step fails.
    using ItemSet = std::map<std::string, Item, std::less<>>;
    ItemSet items() const { return mItems; }
    void replaceItems(ItemSet items) { mItems = std::move(items); }
    std::size_t count() const { return mItems.size(); }

    // The ticket as a property-list dictionary:
    //   { "Kind": string, "Items": { key: { "Client": string, "Locked": bool,
    //                                       "Value": any | "Ticket": dictionary } } }
    DictionaryRef toPropertyList() const;

    // A ticket made from the dictionary form above; null when the dictionary is
    // not in that form (a wrong entry anywhere rejects the whole ticket).
    static TicketRef fromPropertyList(const Dictionary& plist);

    // Writes the ticket as an XML property-list file, replacing the file whole; a
    // new file is readable by its owner only (kPrivateFileMode), an existing one
    // keeps its mode. 0, or the file status of the failed write.
    int32_t writeToFile(const std::string& path) const;

    // Reads a ticket written by writeToFile. 0 and out set; the file status when
    // it cannot be read; kPrintMalformedTicket when it is not a ticket.
    static int32_t readFromFile(const std::string& path, TicketRef& out);

private:
    int32_t store(std::string_view client, std::string_view key, Item item);

    std::string mKind;
    ItemSet mItems;
};

} // namespace platform
