/*
 * Finds the per-user data folders through the platform layer and builds a product's documents
 * folder below them, creating each missing level when asked.
 */
#include "windows/KnownFolders.h"

#include <string>

#include "error/XAssert.h"
#include "file/XFile.h"
#include "platform/FileSystem.h"
#include "platform/KnownFolders.h"

namespace windows {

namespace {

String folderText(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) return String();
    return string::fromUtf8(folder);
}

}  // namespace

String KnownFolders::localAppDataPath() { return folderText(platform::localAppDataFolder()); }

String KnownFolders::appDataPath() { return folderText(platform::roamingAppDataFolder()); }

String KnownFolders::documentsPath(const String& company, const String& product, bool create) {
    String path = localAppDataPath();
    if (path.numChars() == 0) path = appDataPath();
    // A fresh account may not have its application-data folder yet; the shell's
    // known folders always exist.
    if (create && path.numChars() > 0 && !file::Directory::exists(path)) platform::makeDirectories(path.toUtf8());

    // When neither folder is known, path is empty here and the result is "/" + company + "/" +
    // product.
    path = path + u"/" + company;
    // Each level is made one at a time, so the folder above must already exist; XCHECK ends the
    // program when a level cannot be made.
    if (create && !file::Directory::exists(path)) XCHECK(file::Directory::createDirectory( path ));
    path = path + u"/" + product;
    if (create && !file::Directory::exists(path)) XCHECK(file::Directory::createDirectory( path ));
    return path;
}

}  // namespace windows
