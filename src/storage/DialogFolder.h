#pragma once

// A folder of one dialog's own, for the files it hands to other programs (the
// copy of the PPD the job-properties application reads): nobody else can read,
// replace or plant anything in it, and it works whatever folder the PPD is in.
//
// Where: below the user's runtime folder ($XDG_RUNTIME_DIR, when it is an
// absolute path to a folder of this user), else below the user's cache folder
// ($XDG_CACHE_HOME when absolute, else $HOME/.cache), in a folder "kzopde" of
// mode 0700 there (made when missing; refused when it is a link, not a folder, or
// not this user's), as a folder with a name of its own (mkdtemp, mode 0700).
// The folder and everything in it are removed when the object goes.
//
// Use:
//   DialogFolder folder;
//   std::string copy = folder.CopyFileIn(ppdPath, "KZOCS900.ppd.ppd", &error);

#include <string>
#include <string_view>

class DialogFolder {
public:
    // The folder's name within the user's runtime or cache folder.
    static constexpr const char* kParentName = "kzopde";

    // Makes the folder; IsValid() tells whether it could be made, Error() the
    // errno when not.
    DialogFolder();
    ~DialogFolder();

    DialogFolder(const DialogFolder&) = delete;
    DialogFolder& operator=(const DialogFolder&) = delete;

    bool IsValid() const { return !mPath.empty(); }
    const std::string& Path() const { return mPath; }
    int Error() const { return mError; }

    // Copies the regular file at source into the folder as name (a plain name:
    // no "/", not "." or ".."): the bytes go to a new file of mode 0600 made in
    // the folder (never through a link), which is then renamed to name,
    // replacing an earlier copy. Answers the copy's path, or an empty text with
    // *error (when given) set to the errno of the step that failed (EINVAL for a
    // name that is not plain or a folder that could not be made).
    std::string CopyFileIn(const std::string& source, std::string_view name, int* error = nullptr);

private:
    std::string mPath;
    int mError = 0;
};
