#pragma once
// Writing image files into a folder: the folder as a path prefix, the private name an image is
// built under until it is complete (so that a failed or stopped build never touches a file that
// was there before), the clearing of what a killed build left, and the private temporary image
// of a copy. Thread: UI. Failures return as stated; nothing throws.
#include <QString>

namespace burning {

/// `folder` ending in '/' (a backslash is part of the folder's name).
QString withTrailingSeparator(const QString& folder);

/// Removes what killed builds left in `folder` (ending in a separator): the partial images of
/// PartialImage and of the copy's temporary image, with the disc library's own partial files
/// beside them; only regular files of this user, so nobody else's file goes.
void clearStalePartialImages(const QString& folder);

/// A file name in a folder that no other file has, for the image being built; only this user
/// can read it while it grows (0600). Stale partial images of the folder are cleared first. The
/// file is removed when the object goes, unless it was given its name.
class PartialImage {
 public:
  /// `folder` ends in a separator. path() is empty when no file could be made there.
  explicit PartialImage(const QString& folder);
  ~PartialImage();
  PartialImage(const PartialImage&) = delete;
  PartialImage& operator=(const PartialImage&) = delete;

  const QString& path() const { return path_; }
  /// Gives the finished image its name (replacing a file of that name) and the usual
  /// permissions of a new file; true when done.
  bool moveTo(const QString& target);

 private:
  QString path_;
};

/// Makes `path` a new empty file that only this user can read (0600), for an image that stays
/// private; a file of ours in its place goes first. False when the file cannot be made (another
/// user's file stands there, the folder is not writable).
bool makePrivateFile(const QString& path);

}  // namespace burning
