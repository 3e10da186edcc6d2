/*
 * Turns XML property-list text into foundation values and back, and moves such text to and from
 * files. Reading takes two passes: XmlCheck walks the raw text with a stack of open elements, and
 * text that passes goes to libplist, whose node tree toValue turns into values. Writing runs the
 * other way, with toNode building a tree that libplist prints. Node owns a tree, so an early
 * return frees it. readPropertyListFile and writePropertyListFile join these halves to the plain
 * file functions, which report errno values.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Boolean.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// ---- Strict check of the XML text ------------------------------------------
//
// The XML reader of libplist accepts element contents it cannot read (an
// integer "x" becomes 0, bad base64 becomes empty data) and a dictionary key
// without a value. This pass walks the elements first and refuses such text, so
// a damaged file never turns into plausible but wrong values.

class XmlCheck {
public:
    // Keeps a view, so the text must outlive the check. The stack and the root flag are not reset,
    // so one object serves one run.
    explicit XmlCheck(std::string_view xml) : mXml(xml) {}

    bool run(std::string& message) {
        if (!walk()) {
            message = mMessage.empty() ? "malformed property list" : mMessage;
            return false;
        }
        return true;
    }

private:
    // One entry per open element, innermost last. In a dictionary, children counts keys and values
    // alike; only the plist element's count is tested.
    struct Element {
        std::string name;
        std::string text; // character data of a leaf element
        std::size_t children = 0;
        bool expectKey = true; // in a dictionary: the next child must be a key
    };

    // Answers false so that a check can record its reason and give up in one return statement.
    bool fail(std::string message) {
        mMessage = std::move(message);
        return false;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    static std::string_view trimmed(std::string_view text) {
        while (!text.empty() && isBlank(text.front())) {
            text.remove_prefix(1);
        }
        while (!text.empty() && isBlank(text.back())) {
            text.remove_suffix(1);
        }
        return text;
    }

    // The elements whose character data is collected. An array, dict, true or false is not among
    // them, so addText accepts nothing but blanks inside those.
    static bool isLeaf(std::string_view name) {
        return name == "key" || name == "string" || name == "integer" || name == "real" ||
               name == "data" || name == "date";
    }

    // Leaves out key and plist: a key is allowed only where a dictionary expects one, and a second
    // plist element cannot be nested in the first.
    static bool isValue(std::string_view name) {
        return name == "string" || name == "integer" || name == "real" || name == "data" ||
               name == "date" || name == "true" || name == "false" || name == "array" ||
               name == "dict";
    }

    // Moves pos just behind the end marker. When the marker is missing, pos stays put and the walk
    // fails.
    bool skipPast(std::size_t& pos, std::string_view end) {
        std::size_t found = mXml.find(end, pos);
        if (found == std::string_view::npos) {
            return fail("unterminated markup");
        }
        pos = found + end.size();
        return true;
    }

    // Appends rather than assigns, because a leaf's text can arrive in several runs, split by a
    // comment or a CDATA section. Entities stay undecoded here.
    bool addText(std::string_view text) {
        if (!mStack.empty() && isLeaf(mStack.back().name)) {
            mStack.back().text += text;
            return true;
        }
        if (!trimmed(text).empty()) {
            return fail("text outside a value");
        }
        return true;
    }

    bool open(const std::string& name) {
        if (mStack.empty()) {
            if (name != "plist" || mSeenRoot) {
                return fail("the document is not one plist element");
            }
            mSeenRoot = true;
            mStack.push_back(Element{name, {}, 0, true});
            return true;
        }
        Element& parent = mStack.back();
        if (isLeaf(parent.name) || parent.name == "true" || parent.name == "false") {
            return fail("element inside <" + parent.name + ">");
        }
        // Children of a dictionary must alternate. With expectKey true only a key passes, with it
        // false anything but a key does, and the flag flips as each child opens. So key, string,
        // key, integer passes, while key, key fails at the second key.
        if (parent.name == "dict") {
            if (parent.expectKey != (name == "key")) {
                return fail(parent.expectKey ? "dictionary value without a key"
                                             : "dictionary key without a value");
            }
            parent.expectKey = !parent.expectKey;
        } else if (!isValue(name)) {
            return fail("unexpected <" + name + ">");
        } else if (parent.name == "plist" && parent.children > 0) {
            return fail("more than one root value");
        }
        // Needed for dictionary values: the branch above only told key from not key, so an unknown
        // name would still get through.
        if (name != "key" && !isValue(name)) {
            return fail("unknown element <" + name + ">");
        }
        // The new element lies inside every value on the stack (all but the plist
        // element): refused here, the XML reader never recurses deeper than the
        // conversion below accepts.
        if (mStack.size() - 1 > kPropertyListNestingLimit) {
            // The plist element is not counted: inside 512 arrays the stack holds 513 entries, 512
            // is not above the limit and the value passes. One more array gives 513 and is
            // refused. toValue counts the same way, from 0 at the root.
            return fail("nesting too deep");
        }
        // Counted before the push, because push_back may move the stack's storage and leave parent
        // dangling.
        ++parent.children;
        mStack.push_back(Element{name, {}, 0, true});
        return true;
    }

    // Only the innermost open element may close. Its entry is moved out before the pop, so the
    // collected text is still there for the last checks.
    bool close(const std::string& name) {
        if (mStack.empty() || mStack.back().name != name) {
            return fail("mismatched </" + name + ">");
        }
        Element element = std::move(mStack.back());
        mStack.pop_back();
        // expectKey is false here when the last child was a key, as in a dict holding a single key
        // element.
        if (name == "dict" && !element.expectKey) {
            return fail("dictionary key without a value");
        }
        if (name == "plist" && element.children != 1) {
            return fail("the plist element holds no value");
        }
        if (name == "true" || name == "false") {
            return trimmed(element.text).empty() || fail("text inside <" + name + ">");
        }
        return checkLeaf(name, element.text);
    }

    // Checks the text of integers, reals and data; other names pass. A date gets through here and
    // is refused later by toValue.
    bool checkLeaf(const std::string& name, const std::string& text) {
        std::string_view value = trimmed(text);
        if (name == "integer") {
            long long number;
            // from_chars takes a minus sign but no plus sign or hex prefix, and reports overflow:
            // 9223372036854775808 is one too many. Comparing end with the end of the text catches
            // trailing characters, as in "12x".
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
                return fail("bad integer \"" + std::string(value) + "\"");
            }
        } else if (name == "real") {
            // strtod needs a terminated string, which a view into the document is not. Stopping
            // before the end of the copy means something unreadable followed the number.
            std::string copy(value);
            char* end = nullptr;
            errno = 0;
            std::strtod(copy.c_str(), &end);
            if (copy.empty() || end != copy.c_str() + copy.size()) {
                return fail("bad real \"" + copy + "\"");
            }
        } else if (name == "data") {
            // Blanks may stand anywhere, since encoded data is usually broken into lines. Once a
            // '=' has been seen, only more '=' or blanks may follow.
            std::size_t digits = 0, padding = 0;
            for (char c : value) {
                if (isBlank(c)) {
                    continue;
                }
                bool digit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '+' || c == '/';
                if (c == '=') {
                    ++padding;
                } else if (!digit || padding > 0) {
                    return fail("bad base64 data");
                }
                digits += digit ? 1 : 0;
            }
            // One digit left over carries 6 bits, less than a byte, so a remainder of 1 is
            // refused. Padding may be left out, but when present it must fill the group of four:
            // "QUI=" (3 + 1) and "QUI" pass, "QQ=" (2 + 1) does not.
            if (padding > 2 || (digits + padding) % 4 == 1 ||
                (padding > 0 && (digits + padding) % 4 != 0)) {
                return fail("bad base64 data");
            }
        }
        return true;
    }

    bool walk() {
        // XML has no NUL character, and libplist aborts on one inside a string.
        if (mXml.find('\0') != std::string_view::npos) {
            return fail("NUL byte in the text");
        }
        std::size_t pos = 0;
        // Each round takes the text up to the next '<' and then one piece of markup. pos therefore
        // starts a round just behind the previous markup, never inside it.
        while (pos < mXml.size()) {
            std::size_t lt = mXml.find('<', pos);
            if (!addText(mXml.substr(pos, lt == std::string_view::npos ? mXml.npos : lt - pos))) {
                return false;
            }
            if (lt == std::string_view::npos) {
                break;
            }
            pos = lt;
            std::string_view rest = mXml.substr(pos);
            // The order of these tests matters: a comment and a CDATA section also begin with
            // "<!", so they must be recognised before the declaration case.
            if (rest.starts_with("<?")) {
                if (!skipPast(pos, "?>")) {
                    return false;
                }
            } else if (rest.starts_with("<!--")) {
                if (!skipPast(pos, "-->")) {
                    return false;
                }
            } else if (rest.starts_with("<![CDATA[")) {
                std::size_t end = mXml.find("]]>", pos);
                if (end == std::string_view::npos) {
                    return fail("unterminated CDATA");
                }
                // 9 is the length of the opening marker. The content goes in as plain text, so a
                // '<' within it does not start a tag.
                if (!addText(mXml.substr(pos + 9, end - pos - 9))) {
                    return false;
                }
                pos = end + 3;
            } else if (rest.starts_with("<!")) {
                // A document type declaration; an internal subset ends with "]>".
                std::size_t bracket = rest.find('[');
                std::size_t close = rest.find('>');
                // A '[' before the first '>' means an internal subset, whose own declarations
                // contain '>'. Stopping at the first one would leave the rest of the subset to be
                // read as document text.
                bool subset = bracket != std::string_view::npos && bracket < close;
                if (!skipPast(pos, subset ? "]>" : ">")) {
                    return false;
                }
            } else if (!tag(pos)) {
                return false;
            }
        }
        // The root test also refuses empty text and text with nothing but blanks, comments or
        // declarations, where the stack never held anything.
        if (!mStack.empty() || !mSeenRoot) {
            return fail("the document ends inside an element");
        }
        return true;
    }

    // Reads one start, end or empty-element tag at pos.
    bool tag(std::size_t& pos) {
        std::size_t gt = mXml.find('>', pos);
        if (gt == std::string_view::npos) {
            return fail("unterminated tag");
        }
        std::string_view inside = mXml.substr(pos + 1, gt - pos - 1);
        pos = gt + 1;
        bool closing = !inside.empty() && inside.front() == '/';
        if (closing) {
            inside.remove_prefix(1);
        }
        // The slash is cut off before the name is read, so "<true/>" and "<true />" both give
        // "true".
        bool empty = !inside.empty() && inside.back() == '/';
        if (empty) {
            inside.remove_suffix(1);
        }
        // The name ends at the first blank, and attributes such as the plist element's version are
        // not looked at.
        std::size_t nameEnd = 0;
        while (nameEnd < inside.size() && !isBlank(inside[nameEnd])) {
            ++nameEnd;
        }
        std::string name(inside.substr(0, nameEnd));
        if (name.empty() || (closing && empty)) {
            return fail("bad tag");
        }
        if (closing) {
            return close(name);
        }
        // An empty element goes through open and close like a pair of tags, so the same rules
        // hold: an empty string element passes, while an empty integer fails in checkLeaf for want
        // of digits.
        return open(name) && (!empty || close(name));
    }

    std::string_view mXml;
    std::vector<Element> mStack;
    bool mSeenRoot = false;
    std::string mMessage;
};

// ---- libplist nodes to values and back --------------------------------------

struct NodeDeleter {
    // Frees the node with its children, so a Node must hold a root or a node not yet given to a
    // parent.
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

// Answers null on failure and then always leaves a reason in message, which the dictionary case
// relies on. The node is only borrowed: the caller keeps and frees the tree.
ValueRef toValue(plist_t node, std::string& message, std::size_t depth = 0) {
    if (depth > kPropertyListNestingLimit) {
        message = "nesting too deep";
        return nullptr;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return Boolean::create(value != 0);
    }
    // Integers always come back as Int64, whichever integer kind was written; Number::equals
    // treats the two alike.
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The reader keeps negative integers in two's complement; the strict check
        // has already refused anything outside the 64-bit signed range.
        return Number::createInt64(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return Number::createReal(value);
    }
    case PLIST_STRING: {
        char* text = nullptr;
        plist_get_string_val(node, &text);
        // libplist hands out an allocated copy of the string, which is ours to free. The same
        // holds for the data bytes and the dictionary's iterator and keys below.
        std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
        auto string = String::fromUtf8(text ? text : "");
        if (!string) {
            message = "string that is not UTF-8";
        }
        return string;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
        return Data::create(std::string_view(bytes ? bytes : "", bytes ? length : 0));
    }
    case PLIST_ARRAY: {
        auto array = MutableArray::create();
        uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            // One unreadable item fails the whole array, so the result never has a gap or shifted
            // indexes. The reason set deeper down is left as it is.
            auto value = toValue(plist_array_get_item(node, i), message, depth + 1);
            if (!value) {
                return nullptr;
            }
            array->append(std::move(value));
        }
        return array;
    }
    case PLIST_DICT: {
        auto dictionary = MutableDictionary::create();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        std::unique_ptr<void, decltype(&std::free)> ownedIter(iter, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            std::unique_ptr<char, decltype(&std::free)> ownedKey(key, &std::free);
            // The iteration has no count: a null item marks its end.
            if (!item) {
                break;
            }
            auto keyString = String::fromUtf8(key ? key : "");
            auto value = toValue(item, message, depth + 1);
            if (!keyString || !value) {
                // A failed toValue has already given its reason, so an empty message means the key
                // was at fault.
                if (message.empty()) {
                    message = "key that is not UTF-8";
                }
                return nullptr;
            }
            dictionary->set(std::move(keyString), std::move(value));
        }
        return dictionary;
    }
    // Dates end up here, as the strict check lets them through.
    default:
        message = "value of a type this system does not use (date or other)";
        return nullptr;
    }
}

// Answers null for anything that cannot be written: nesting beyond the limit, a NUL in a string or
// key, or a key that is not a string. The limit matches the reader's, so nothing is written that
// would be too deep to read back.
Node toNode(const Value& value, std::size_t depth = 0) {
    if (depth > kPropertyListNestingLimit) {
        return nullptr;
    }
    switch (value.type()) {
    case ValueType::Boolean:
        return Node(plist_new_bool(static_cast<const Boolean&>(value).value() ? 1 : 0));
    case ValueType::Number: {
        auto& number = static_cast<const Number&>(value);
        // The kind decides, not the value: 5.0 is written as a real and so reads back as one.
        if (number.isReal()) {
            return Node(plist_new_real(number.real()));
        }
        return Node(plist_new_uint(static_cast<uint64_t>(number.int64())));
    }
    case ValueType::String: {
        // A NUL cannot be written in XML; refuse rather than cut the string.
        std::string text = static_cast<const String&>(value).utf8();
        if (text.find('\0') != std::string::npos) {
            return nullptr;
        }
        return Node(plist_new_string(text.c_str()));
    }
    case ValueType::Data: {
        auto& data = static_cast<const Data&>(value);
        return Node(plist_new_data(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    case ValueType::Array: {
        Node array(plist_new_array());
        for (const auto& item : static_cast<const Array&>(value)) {
            Node child = toNode(*item, depth + 1);
            if (!child) {
                return nullptr;
            }
            // The array owns the child from here on, hence release; keeping it in the Node as well
            // would free it twice. If a later item fails, freeing the array frees the children
            // added so far.
            plist_array_append_item(array.get(), child.release());
        }
        return array;
    }
    case ValueType::Dictionary: {
        Node dictionary(plist_new_dict());
        for (const auto& [key, item] : static_cast<const Dictionary&>(value)) {
            auto keyString = as<String>(key);
            std::string keyText = keyString ? keyString->utf8() : std::string();
            Node child = toNode(*item, depth + 1);
            // The key goes to libplist as a C string, so a NUL would cut it short and could make
            // two different keys collide. When the key is refused, its finished child is freed by
            // its own Node.
            if (!keyString || keyText.find('\0') != std::string::npos || !child) {
                return nullptr;
            }
            plist_dict_set_item(dictionary.get(), keyText.c_str(), child.release());
        }
        return dictionary;
    }
    }
    return nullptr;
}

} // namespace

// message is written on failure only; on success the caller's string keeps what it held.
ValueRef parsePropertyList(std::string_view xml, std::string* message) {
    std::string reason;
    ValueRef value;
    // libplist takes a 32-bit length. Without this test the cast below would wrap, and a text of
    // 2^32 + 10 bytes would be read as its first 10.
    if (xml.size() > UINT32_MAX) {
        reason = "too large";
    } else if (XmlCheck(xml).run(reason)) {
        plist_t root = nullptr;
        plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
        // Takes the tree over at once, so it is freed on return whether or not toValue succeeds.
        Node owned(root);
        if (!root) {
            reason = "malformed property list";
        } else {
            value = toValue(root, reason);
        }
    }
    if (!value && message) {
        *message = reason;
    }
    return value;
}

// Besides a key that is not a string, nullopt also covers the other cases toNode refuses and a
// failure of libplist to print the tree.
std::optional<std::string> propertyListXml(const Value& value) {
    Node root = toNode(value);
    if (!root) {
        return std::nullopt;
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    if (!xml) {
        return std::nullopt;
    }
    // Copied by length before the buffer goes back to libplist, which allocated it.
    std::string text(xml, length);
    plist_to_xml_free(xml);
    return text;
}

std::optional<std::string> readFileContents(const std::string& path, int* error,
                                            std::size_t limit) {
    // The code is passed by value, so errno is read before the closer below runs and close can
    // change it.
    const auto failed = [error](int code) -> std::optional<std::string> {
        if (error) {
            *error = code;
        }
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return failed(errno);
    }
    // Closes the descriptor on each return from here on.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Asks the open descriptor, not the path, so the type and size belong to the very file that is
    // read even if the path is replaced meanwhile.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return failed(kFileNotRegular);
    }
    // Refuses a large file before memory is reserved for it. The size is only a first estimate:
    // the loop below reads until the end of the file, whatever fstat said.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        return failed(kFileTooLarge);
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return failed(errno);
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read is held to the limit too.
        if (static_cast<std::size_t>(got) > limit - contents.size()) {
            return failed(kFileTooLarge);
        }
        // Keeps contents.size() at or below limit, so the subtraction in the test above cannot
        // wrap. With a limit of 10 and 8 bytes held, 2 more fit and 3 are refused.
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    if (error) {
        *error = 0;
    }
    return contents;
}

std::string fileErrorText(int error) {
    // Both special codes are ordinary errno values, so they are matched before strerror would give
    // the system's wording. The size named is the property-list limit, whatever limit the read was
    // given.
    switch (error) {
    case kFileNotRegular:
        return "not a regular file";
    case kFileTooLarge:
        return "larger than any file of its kind (" + std::to_string(kPropertyListFileLimit) +
               " bytes at most)";
    default:
        return std::strerror(error);
    }
}

int writeFileContents(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    // The temporary file lies in the same folder because rename cannot cross file systems.
    // mkostemp replaces the X's in place with a unique ending.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat existing;
    mode_t mode = 0;
    // stat follows a symbolic link, so when the path is a link the new file takes the permission
    // bits of its target.
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // The umask can be read only by setting another one, so it is put back at once. A new file
        // with mode 0666 under umask 022 gets 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(newFileMode) & ~mask;
    }
    // Holds the first error. Later steps run only while it is 0, except close, which must happen
    // either way.
    int result = 0;
    std::size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    while (written < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            result = errno;
            break;
        }
        written += static_cast<std::size_t>(put);
    }
    // mkostemp makes the file 0600. The final mode is set before the rename, so the path never
    // shows the new contents with other permissions.
    if (result == 0 && ::fchmod(fd, mode) != 0) {
        result = errno;
    }
    // The bytes reach the disk before the new name does, so a crash never leaves
    // an empty file in place of the old one.
    if (result == 0 && ::fsync(fd) != 0) {
        result = errno;
    }
    // A write error may surface only at close, so it counts too, but it does not replace an
    // earlier one.
    if (::close(fd) != 0 && result == 0) {
        result = errno;
    }
    // The one step that touches the path itself: until it succeeds, an existing file stays as it
    // was.
    if (result == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        result = errno;
    }
    if (result != 0) {
        ::unlink(temporary.c_str());
    }
    return result;
}

// Without contents *error is the read error; contents that do not parse give EINVAL, and the
// parser's message is not passed on.
ValueRef readPropertyListFile(const std::string& path, int* error) {
    int readError = 0;
    auto contents = readFileContents(path, &readError, kPropertyListFileLimit);
    ValueRef value = contents ? parsePropertyList(*contents) : nullptr;
    if (error) {
        *error = !contents ? readError : (value ? 0 : EINVAL);
    }
    return value;
}

int writePropertyListFile(const std::string& path, const Value& value, unsigned newFileMode) {
    // Converted in full before any file is made, so a value that cannot be written leaves the
    // existing file alone.
    auto xml = propertyListXml(value);
    if (!xml) {
        return EINVAL;
    }
    return writeFileContents(path, *xml, newFileMode);
}

} // namespace platform
