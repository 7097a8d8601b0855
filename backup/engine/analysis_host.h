#pragma once
// What the analysis of a backup (scan and disc allocation) needs from the window that runs it:
// event pumping, the user's cancel request, the progress texts and one question. The project
// window implements it over the add-files progress window; tests use a scripted host.
// Every call is made on the thread that runs the analysis (the user-interface thread).
#include <QString>

namespace backup {

enum class AnalysisPhase {
  Listing,  // the sources are listed, named and cut; the detail names the project item in hand
  Sorting,  // the rows are given their discs and the backup log is written
};

class AnalysisHost {
 public:
  virtual ~AnalysisHost() = default;
  /// Lets the window handle its events (its Abort button); called for every project item,
  /// listed entry and layout row, so a host may choose to pump less often.
  virtual void pump() = 0;
  /// The user asked to stop; the analysis ends at its next check.
  virtual bool cancelRequested() const = 0;
  virtual void showProgress(AnalysisPhase phase, const QString& detail) = 0;
  /// An entry's name cannot be held on a backup disc: it is not valid UTF-8 (Undecodable), or
  /// it holds a TAB, a line end or another control character or '\' (ForbiddenCharacter). The
  /// host asks whether to leave it out; a Cancel answer sets the cancel request, any other
  /// answer leaves the entry out.
  enum class NameProblem { Undecodable, ForbiddenCharacter };
  virtual void askIgnoreName(const QString& path, NameProblem problem) = 0;
};

}  // namespace backup
