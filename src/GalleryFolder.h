#pragma once
// The gallery's folder and the files in it: their names, the check that the folder can be
// written, the claim on a folder for one run (a lock, and the check that the files a run replaces
// are a gallery's), and writes that go to a temporary name first, so that an interrupted or
// failed write never leaves a partial file under the final name.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct GalleryState;

// The files written besides the states' images; index.html is always written
// last, so a folder without it holds an unfinished gallery.
extern const char* const kGalleryContactSheetFile;
extern const char* const kGalleryIndexFile;
// The comment that marks an index page as a gallery's: a folder whose index.html lacks it is
// not a gallery, and is refused.
extern const char* const kGalleryIndexMarker;
// The start of every file name of the program's own in the folder: the temporary files
// (kGalleryOwnPrefix + a file's name + "." + mkstemp's six characters), the write probe
// (kGalleryOwnPrefix + kGalleryProbeName + the same suffix) and the lock file.
extern const char* const kGalleryOwnPrefix;
extern const char* const kGalleryProbeName;
extern const char* const kGalleryLockFile;

// Creates dir (and its parents) if needed and checks that a file can be
// written there. On failure, false and a message naming the problem.
bool prepareGalleryDir(const std::string& dir, std::string* error);

// Writes to a temporary name in the same directory and renames it into place,
// so that a failed write never leaves a partial file under the final name.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// The same with the bytes written by `fill`, which says whether it succeeded. While the
// temporary file exists, an interruption of the gallery removes it (GalleryInterrupt.h).
bool writeFileThrough(const std::string& path, const std::function<bool(std::FILE*)>& fill,
                      std::string* error);

// Whether name is a temporary file a gallery run leaves when it is killed:
// kGalleryOwnPrefix + a file of the states, the contact sheet, the index or the
// write probe + "." + six letters or digits. Nothing else in the folder is touched.
bool isGalleryTemporary(const std::string& name, const std::vector<GalleryState>& states);

// Whether the file at path is an index page a gallery wrote (it holds kGalleryIndexMarker).
bool isGalleryIndex(const std::string& path);

// One run's hold on its folder: the lock on kGalleryLockFile, released when the object goes (or
// the process ends, however it ends).
class GalleryDirLock {
public:
    GalleryDirLock() = default;
    ~GalleryDirLock();
    GalleryDirLock(const GalleryDirLock&) = delete;
    GalleryDirLock& operator=(const GalleryDirLock&) = delete;
    bool held() const;

private:
    friend bool claimGalleryDir(const std::string&, const std::vector<GalleryState>&, GalleryDirLock*,
                                std::string*);
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

// Makes dir, an existing folder, this run's gallery folder. Refused, with a message, when
// its index.html is not a gallery's, when it has never held a gallery (no lock file and no
// gallery index) but holds a file of a name the gallery writes, and when another run holds
// it. Then, under the lock, removes the temporary files of an earlier, killed run, and the
// earlier gallery's index.html and contact-sheet.png, so that the folder reads as unfinished
// until this run writes its index last. Nothing else in the folder is touched.
bool claimGalleryDir(const std::string& dir, const std::vector<GalleryState>& states, GalleryDirLock* lock,
                     std::string* error);

// dir/file in the system's form.
std::string joinGalleryPath(const std::string& dir, const std::string& file);

// The system's text for errno value err, or "the write failed" for 0.
std::string galleryErrnoText(int err);
