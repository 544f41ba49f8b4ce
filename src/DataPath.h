#pragma once
// Where the viewer finds its data files (the texture images). A name such as
// "texture/sun.bmp" is looked for first relative to the working folder, as
// from a source tree, then in the installed data folder beside the program,
// <folder of the executable>/../share/korvath (on Windows, where the zip
// keeps texture\ beside korvath.exe, the executable's own folder). Only the
// executable's own location counts: no PATH search and no environment variable.

#include <string>

class RGBpixmap;

// The folder of the running executable, found through /proc/self/exe (on Windows
// GetModuleFileNameW, spelt in the ANSI code page); empty when it cannot be found or
// spelt so.
std::string executableDir();

// The installed data folder of the running executable, found through
// /proc/self/exe and normalised (e.g. "/usr/share/korvath" for
// "/usr/bin/korvath"); on Windows the folder of korvath.exe, found through
// GetModuleFileNameW and spelt in the ANSI code page. Empty when the
// executable cannot be located (or, on Windows, its folder's name cannot be
// spelt so).
std::string installedDataDir();

// The path to open for relativeName: relativeName itself when it opens as a
// readable regular file, else installedDir/relativeName when that does, else
// relativeName again, so that the caller's failure names the file as given.
// An empty installedDir is never tried.
std::string findDataFile(const std::string& relativeName, const std::string& installedDir);

// The same, with the running executable's installed data folder.
std::string findDataFile(const std::string& relativeName);

// Reads the image relativeName into image, as the viewer reads its textures.
// The working folder's copy is read when anything goes by its name. If it cannot
// be used (a folder, a pipe, an unreadable or broken file, or one cut short,
// whose missing pixels would show black: the reader says why) and installedDir
// holds a copy that can, that copy is read instead, with a line saying so. With
// no working copy the installed one is read quietly. When neither can be used,
// each place tried is reported with its reason, and a copy cut short (the
// working folder's first) is used as it is, its missing pixels black; else the
// image is left as it was. Returns 1 when an image was read, else 0.
int readDataImage(RGBpixmap& image, const std::string& relativeName, const std::string& installedDir);
