/*
 * Publishes a list through one pointer in the application state; each scope puts back the pointer
 * it found, so nested scopes must end innermost first.
 */
#include "framework/windows/browse_selection.h"

#include "framework/app_state.h"

namespace framework::windows {

BrowseItems* CurrentBrowseSelection() { return G().gBrowseSelection; }

BrowseSelectionScope::BrowseSelectionScope(BrowseItems& items) : previous_(G().gBrowseSelection) {
  G().gBrowseSelection = &items;
}

BrowseSelectionScope::~BrowseSelectionScope() { G().gBrowseSelection = previous_; }

}  // namespace framework::windows
