#pragma once
// Folders: the known per-user folders, following HOME, XDG_DATA_HOME,
// XDG_DOCUMENTS_DIR (or the desktop's user-dirs.dirs) and TMPDIR. As the XDG
// rules say, an XDG folder given as a relative path is passed over.

#include <string>
#include <vector>

namespace Folders {

// The user's home: $HOME, else the home the password database gives the
// user (never a shared place such as /tmp); "" when there is none.
std::string Home();

// The application-data folder ($XDG_DATA_HOME when absolute, else ~/.local/share); "" without either.
std::string ApplicationData();

// The program's own folder under the application-data folder, created on demand.
std::string QuillwingFolder();

// The user's Documents folder, found as the desktop finds it: $XDG_DOCUMENTS_DIR
// when absolute, else the one user-dirs.dirs names, else ~/Documents.
std::string Documents();

// A typed path with "~/" for the home, or "~" alone, made whole from Home(),
// as a shell would; any other text, or any text when there is no home, unchanged.
std::string ExpandHome(const std::string& path);

// The temporary folder ($TMPDIR or /tmp).
std::string Temporary();

// The user's own folder under the temporary folder ("quillwing-" + the user
// id), made with mode 0700 when missing; "" when it is missing and cannot be
// made, or is not a real folder that only this user may enter.
std::string PrivateTemporary();

// Joins a folder and a name with one "/".
std::string Join(const std::string& folder, const std::string& name);

// The folders a save may make, noted as missing when it begins (innermost
// first) and removed at the end of the scope when they hold nothing: a save
// that stores nothing leaves no empty folder, while one that another window
// put a file in meanwhile stays.
class MadeFolders {
public:
    explicit MadeFolders(const std::vector<std::string>& folders);
    ~MadeFolders();
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;

private:
    std::vector<std::string> missing;
};

}  // namespace Folders
