#pragma once
// Writing image files into a folder the user chose: the folder as a path prefix, and the
// private name an image is built under until it is complete, so that a failed or stopped build
// never touches a file that was there before. Thread: UI.
#include <QString>

namespace burning {

/// `folder` ending in a separator ('/' added unless it ends in '/' or '\').
QString withTrailingSeparator(const QString& folder);

/// A file name in a folder that no other file has, for the image being built. The file is
/// removed when the object goes, unless it was given its name.
class PartialImage {
 public:
  /// `folder` ends in a separator. path() is empty when no file could be made there.
  explicit PartialImage(const QString& folder);
  ~PartialImage();
  PartialImage(const PartialImage&) = delete;
  PartialImage& operator=(const PartialImage&) = delete;

  const QString& path() const { return path_; }
  /// Gives the finished image its name (replacing a file of that name); true when done.
  bool moveTo(const QString& target);

 private:
  QString path_;
};

}  // namespace burning
