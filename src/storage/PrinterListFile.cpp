/*
 * The base constructor has already read and parsed the file when the body runs, so the body only
 * picks the array out of the root dictionary; with no such array the object stays not valid.
 */
#include "storage/PrinterListFile.h"

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"

namespace {

const platform::String& fileName() {
    static const platform::StringRef name = platform::String::fromUtf8(PrinterListFile::kFileName);
    return *name;
}

} // namespace

PrinterListFile::PrinterListFile(const platform::UrlRef& folderURL)
    : PropertyListFile(folderURL, fileName()) {
    auto root = platform::as<platform::Dictionary>(mPropertyList);
    if (root) {
        mAcceptedNames = root->get<platform::Array>(kAcceptedNamesKey);
    }
    mValid = mAcceptedNames != nullptr;
}
