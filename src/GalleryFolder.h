#pragma once
// The gallery's folder and the files in it: their names, the check that the folder can be
// written, and writes that go to a temporary name first, so that an interrupted or failed write
// never leaves a partial file under the final name.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct GalleryState;

// The files written besides the states' images; index.html is always written
// last, so a folder without it holds an unfinished gallery.
extern const char* const kGalleryContactSheetFile;
extern const char* const kGalleryIndexFile;
// The name of prepareGalleryDir's write probe, between "." and mkstemp's suffix.
extern const char* const kGalleryProbeName;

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
// "." + a file of the states, the contact sheet, the index or the write probe
// + "." + six letters or digits. Nothing else in the folder is touched.
bool isGalleryTemporary(const std::string& name, const std::vector<GalleryState>& states);

// dir/file in the system's form.
std::string joinGalleryPath(const std::string& dir, const std::string& file);

// The system's text for errno value err, or "the write failed" for 0.
std::string galleryErrnoText(int err);
