/*
 * Supplies the burning application's wording and print orientation for list code shared with the
 * framework. Each function builds a fresh value and keeps no state, so calls may come in any
 * order. Apart from the plain print title of the output record, a text is a group name, a number
 * and an English wording.
 */
#include "burning/mainwindow/pressmate_lists.h"

namespace mainwindow {

RecentListDesign PressmateRecentList() {
  RecentListDesign design;
  design.taskType = {QStringLiteral("Task_Type"), 8, QStringLiteral("Burn Image")};
  design.clearQuestion = {QStringLiteral("Recent_Project"), 5,
                          QStringLiteral("Are you sure you want to clear recent project list?")};
  design.clearTitle = {QStringLiteral("Recent_Project"), 6, QStringLiteral("Confirm")};
  return design;
}

RecordDesign PressmateOutputRecord() {
  RecordDesign design;
  design.clearQuestion = {
      QStringLiteral("Disc_Output_Tub"), 10,
      QStringLiteral("Are you sure you want to clear Disc Output Tub record?")};
  design.clearTitle = {QStringLiteral("Disc_Output_Tub"), 11, QStringLiteral("Confirm")};
  design.printTitle = QStringLiteral("Disc Output Tub Record");
  design.savedEvent = {QStringLiteral("Default"), 27, QStringLiteral("Disc output log saved.")};
  return design;
}

// Landscape gives the seven result columns more width than the portrait event list gets.
PageListPrint PressmateResultListPrint() {
  return {{QStringLiteral("Disc_Output_Tub"), 9, QStringLiteral("Mirabant Disc Output Tub Record")},
          framework::PrintOrientation::Landscape};
}

PageListPrint PressmateEventListPrint() {
  return {{QStringLiteral("Event"), 32, QStringLiteral("Mirabant Event Message")},
          framework::PrintOrientation::Portrait};
}

}  // namespace mainwindow
