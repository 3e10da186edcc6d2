#pragma once

// Interface files: GtkBuilder XML files named NAME.ui in a bundle's Resources
// folder, holding windows by name. docs/toolkit.md says how windows, control ids,
// kinds, commands, values and pop-up menus are written.
//
// Use:
//   platform::InterfaceFileRef file;
//   int status = platform::InterfaceFile::open(*bundle, "PDEProject", file);
//   platform::WindowRef window;
//   if (status == 0) status = file->makeWindow("PDEMain", window);
//
// A file may be open several times at once; closing (dropping) one leaves the
// windows made from it alone.

#include "platform/toolkit/Window.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bundle;
class InterfaceFile;
using InterfaceFileRef = std::shared_ptr<const InterfaceFile>;

class InterfaceFile {
public:
    // Opens Resources/<name>.ui of the bundle. Answers 0; kToolkitFileNotFound when
    // the file does not exist; kInterfaceFileMalformed when it is not a GtkBuilder
    // file the toolkit can build (XML errors, unknown classes or properties, a window
    // without a GtkFixed content); kToolkitNotStarted before startToolkit().
    // *message, when given, gets a sentence for people.
    static int open(const Bundle& bundle, std::string_view name, InterfaceFileRef& out,
                    std::string* message = nullptr);
    // The same for a file at path.
    static int openPath(const std::string& path, InterfaceFileRef& out,
                        std::string* message = nullptr);

    // Makes a new, hidden instance of the window with that builder id: 0, or
    // kInterfaceWindowUnknown when the file has no window of that name. The window's
    // content starts at (100, 100) on the screen.
    int makeWindow(std::string_view windowName, WindowRef& out) const;

    // The names of the file's windows, in file order.
    const std::vector<std::string>& windowNames() const { return mWindowNames; }
    const std::string& path() const { return mPath; }

    // References open now (not yet dropped), and opened since the program started:
    // how a test sees that a reference is shared or closed.
    static std::size_t openCount();
    static std::size_t openedCount();

    InterfaceFile(std::string path, std::string text, std::vector<std::string> windowNames);
    ~InterfaceFile();
    InterfaceFile(const InterfaceFile&) = delete;
    InterfaceFile& operator=(const InterfaceFile&) = delete;

private:
    std::string mPath;
    std::string mText; // every window is built afresh from it
    std::vector<std::string> mWindowNames;
};

} // namespace platform
