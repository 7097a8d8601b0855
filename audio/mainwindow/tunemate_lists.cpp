/*
 * Builds the value objects that configure the shared lists: a text section, key and English
 * wording for each prompt or print title, and a page orientation for the printouts. Each function
 * returns a new object and changes nothing, so the order of calls does not matter. Disc output and
 * ripped tracks print in landscape, the event list in portrait.
 */
#include "audio/mainwindow/tunemate_lists.h"

namespace tunemate {
namespace {

const QString kOutputTub = QStringLiteral("Disc_Output_Tub");

}  // namespace

mainwindow::RecentListDesign TunemateRecentList() {
  mainwindow::RecentListDesign design;
  design.taskType = {QStringLiteral("Task_Type"), 1, QStringLiteral("Burn Audio CD")};
  design.clearQuestion = {QStringLiteral("Recent_Project"), 5,
                          QStringLiteral("Are you sure you want to clear recent project list?")};
  design.clearTitle = {QStringLiteral("Recent_Project"), 6, QStringLiteral("Confirm")};
  return design;
}

mainwindow::RecordDesign TunemateOutputRecord() {
  mainwindow::RecordDesign design;
  design.clearQuestion = {kOutputTub, 8,
                          QStringLiteral("Are you sure you want to clear disc output tub record?")};
  design.clearTitle = {kOutputTub, 9, QStringLiteral("Confirm")};
  design.savedEvent = {QStringLiteral("Default"), 19, QStringLiteral("Disc output log saved.")};
  return design;
}

mainwindow::PageListPrint TunemateRecordPrint() {
  return {{kOutputTub, 10, QStringLiteral("Disc Output Tub Record")},
          framework::PrintOrientation::Landscape};
}

// Reuses the record's design, so a change to the title or orientation there also changes the
// printed result list.
mainwindow::PageListPrint TunemateResultListPrint() { return TunemateRecordPrint(); }

mainwindow::PageListPrint TunemateEventListPrint() {
  return {{QStringLiteral("Event"), 23, QStringLiteral("Mirabant Event Message")},
          framework::PrintOrientation::Portrait};
}

mainwindow::PageListPrint TunemateTrackListPrint() {
  return {{QStringLiteral("Rip_AudioCD"), 30, QStringLiteral("Ripped Audio Track List")},
          framework::PrintOrientation::Landscape};
}

}  // namespace tunemate
